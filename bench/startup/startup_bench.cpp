// Start-up, side by side with a bare Qt window of 13 empty tabs: the time from exec to the
// window painted on screen, and the resident memory once the window has settled (for Corvane:
// once the read-back from the simulated FT-891 has ended). Each round starts a fresh process
// of this program, which plays the one window or the other.
//
//   build-bench/bench/startup/startup_bench [--benchmark_repetitions=N]
//
// The window is made on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise (under
// Xvfb: QT_QPA_PLATFORM=xcb).

#include "app/Corvane.h"
#include "app/resources.h"
#include "sim/pty_radio.h"
#include "storage/network_settings.h"
#include "storage/sharing_settings.h"
#include "storage/tables.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Reports the time of the window's first paint, then its memory once `settled` says so.
class Watch : public QObject {
public:
    Watch(QWidget* window, std::function<bool()> settled) : window(window), settled(std::move(settled)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Paint && shownNs == 0) {
            shownNs = nowNs();
            QTimer::singleShot(0, this, [this] { waitUntilSettled(); });
        }
        return false;
    }

private:
    void waitUntilSettled() {
        if (!settled()) {
            QTimer::singleShot(10, this, [this] { waitUntilSettled(); });
            return;
        }
        std::printf("shown %lld rss_kib %ld\n", shownNs, residentKiB());
        std::fflush(stdout);
        QApplication::quit();
    }
    QWidget* window;
    std::function<bool()> settled;
    long long shownNs = 0;
};

int runChild(int argc, char** argv, bool bare) {
    QApplication application(argc, argv);
    if (bare) {
        QMainWindow window;
        auto* tabs = new QTabWidget(&window);
        for (int i = 0; i < 13; ++i)
            tabs->addTab(new QWidget, QString("Page %1").arg(i + 1));
        window.setCentralWidget(tabs);
        window.resize(963, 685);
        QElapsedTimer settling;
        settling.start();
        Watch watch(&window, [&settling] { return settling.elapsed() > 300; });
        window.show();
        return application.exec();
    }
    InitCorvaneResources();
    Corvane window;
    window.setWindowIcon(QIcon(":/Corvane/IDI_ICON1"));
    bool readingBack = false;
    Watch watch(&window, [&window, &readingBack] {
        // The read-back disables the window and enables it again when it ends.
        if (!window.isEnabled())
            readingBack = true;
        return readingBack && window.isEnabled();
    });
    window.show();
    return application.exec();
}

struct ChildResult {
    double shownMs = 0;
    long rssKiB = 0;
    bool ok = false;
};

ChildResult spawnChild(const char* self, const char* kind) {
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* const args[] = {const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(kind),
                          nullptr};
    const long long startNs = nowNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ChildResult result;
    if (spawned == 0) {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        long long shownNs = 0;
        result.ok = std::sscanf(text.c_str(), "shown %lld rss_kib %ld", &shownNs, &result.rssKiB) == 2 &&
                    WIFEXITED(status);
        result.shownMs = static_cast<double>(shownNs - startNs) / 1e6;
    }
    close(out[0]);
    return result;
}

const char* selfPath = nullptr;

void Startup(benchmark::State& state, const char* kind) {
    // Corvane's child finds the simulated radio through the stored port, in a settings folder
    // of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Sim::PtyRadio radio({std::chrono::microseconds(0), 38400});
    Storage::StorePortIn(config.path() + "/Corvane", radio.slavePath(), 38400);
    // Without the network servers, whose ports another program may hold.
    sqlite3* db = nullptr;
    if (sqlite3_open((config.path() + "/Corvane/state.db").toUtf8().constData(), &db) == SQLITE_OK) {
        Storage::NetworkSettings off;
        off.enabled = false;
        Storage::StoreNetworkSettings(db, off);
        Storage::SharingSettings sharingOff;
        sharingOff.xmlRpcEnabled = false;
        Storage::StoreSharingSettings(db, sharingOff);
    }
    sqlite3_close(db);
    double rss = 0;
    for (auto _ : state) {
        const ChildResult child = spawnChild(selfPath, kind);
        if (!child.ok) {
            state.SkipWithError("the child did not report its window");
            return;
        }
        state.SetIterationTime(child.shownMs / 1e3);
        rss += static_cast<double>(child.rssKiB);
    }
    state.counters["rss_mib"] = benchmark::Counter(rss / 1024.0 / static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(Startup, bare_window, "bare")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(Startup, corvane, "corvane")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, std::strcmp(argv[2], "bare") == 0);
    selfPath = "/proc/self/exe";
    static std::string self;
    {
        char path[4096];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        self.assign(path, n > 0 ? static_cast<std::size_t>(n) : 0);
        selfPath = self.c_str();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
