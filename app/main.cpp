/*
 * Starts the panel. --version and --help are answered and the program ends before the toolkit
 * starts. Otherwise the --cat-port path is stored for the sharing code before QApplication takes
 * the arguments, the resources are registered so the window's icon can be found, and the window is
 * shown at a fixed size until the event loop ends.
 */
#include "app/Corvane.h"
#include "app/resources.h"
#include "net/sharing.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {
// Answered before any window or port is opened; every other argument is the toolkit's.
bool answeredFromCommandLine(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("corvane " CORVANE_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts(
                "Usage: corvane [--cat-port PATH] [Qt options]: the Yaesu FT-891 control panel; its serial "
                "port and speed are chosen in the window (Port Settings on the Misc page); --cat-port "
                "offers other programs a virtual FT-891 serial port at PATH for this run.");
            return true;
        }
    }
    return false;
}

// `--cat-port PATH`: the virtual port for this run.
QString catPortArgument(int argc, char* argv[]) {
    // Stopping at argc - 1 keeps a trailing --cat-port with no path from reading past argv; with
    // several, the first wins, and with none the path is empty.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--cat-port") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}
} // namespace

int main(int argc, char* argv[]) {
    if (answeredFromCommandLine(argc, argv))
        return 0;
    Sharing::catPortForThisRun() = catPortArgument(argc, argv);
    QApplication application(argc, argv);
    InitCorvaneResources();
    Corvane window;
    window.setWindowIcon(QIcon(":/Corvane/IDI_ICON1"));
    window.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    window.show();
    return application.exec();
}
