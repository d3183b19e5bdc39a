// Hours, not minutes: the shown window against the simulated FT-891 for a set time (30 minutes
// unless told otherwise), as a station in use sees it. The radio's operator turns the dial and
// the knobs (auto-information reports), the window asks for the meter five times a second, and
// the window's operator tunes, toggles functions and changes pages every few hundred
// milliseconds. Programs share the radio meanwhile over real sockets: a rigctld client polling
// as WSJT-X does (once a second), one polling as CQRLOG does (`fmv` every 500 ms) and an XML-RPC
// client. At the end it reports the resident memory after the read-back and at the end, the
// longest stall of the event loop, the number of answers the window handled and the programs'
// polls sent, answered and their longest wait.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/soak/soak_bench [--minutes N | --seconds N]
//
// Targets: at most 1 MiB of growth from minute 1, no stall over 50 ms, every poll answered.

#include "app/Corvane.h"
#include "net/net_server.h"
#include "net/xmlrpc_server.h"
#include "sim/pty_radio.h"
#include "storage/tables.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the program's allocations hold, without what the allocator keeps for itself: when the
// resident memory grows and this does not, the allocator's free lists grew, not the program.
double heapInUseMiB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

int secondsToRun(int argc, char** argv) {
    int seconds = 30 * 60;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--minutes") == 0)
            seconds = std::atoi(argv[i + 1]) * 60;
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atoi(argv[i + 1]);
    }
    return std::max(seconds, 1);
}

// What the radio's own operator does, in turn: the dial, the AF gain, the attenuator, the
// noise blanker. Each change comes to the window as an auto-information report.
std::string radioOperatorStep(int step) {
    switch (step % 4) {
    case 0:
        return fmt::format("FA{:09};", 14074000 + 10 * (step % 500));
    case 1:
        return fmt::format("AG0{:03};", (step * 7) % 256);
    case 2:
        return step % 8 < 4 ? "RA01;" : "RA00;";
    default:
        return step % 8 < 4 ? "NB01;" : "NB00;";
    }
}

// A program polling the radio over a socket: `poll` once every `intervalMs`, the next only
// when the last is answered (as the clients do). A poll is answered when `answered` says so
// of what came back.
struct PollingClient {
    const char* name;
    QByteArray poll;
    int intervalMs;
    bool (*answered)(const QByteArray& received);
    QTcpSocket socket;
    QTimer timer;
    QElapsedTimer waited;
    QByteArray received;
    bool waiting = false;
    long sent = 0, answeredCount = 0, skipped = 0;
    qint64 longestMs = 0;

    PollingClient(const char* name, QByteArray poll, int intervalMs, bool (*answered)(const QByteArray&))
        : name(name), poll(std::move(poll)), intervalMs(intervalMs), answered(answered) {}
    void start(quint16 port) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            received += socket.readAll();
            if (!waiting || !answered(received))
                return;
            waiting = false;
            ++answeredCount;
            longestMs = std::max(longestMs, waited.elapsed());
            received.clear();
        });
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (waiting) { // the last poll is still out: the client waits, as the real ones do
                ++skipped;
                return;
            }
            received.clear();
            waiting = true;
            waited.start();
            ++sent;
            socket.write(poll);
        });
        timer.start(intervalMs);
    }
    void report() const {
        std::printf("%-8s polls sent %ld, answered %ld, still out %d, skipped while waiting %ld, "
                    "longest wait %lld ms\n",
                    name, sent, answeredCount, waiting ? 1 : 0, skipped, static_cast<long long>(longestMs));
    }
};

// rigctld's default answers have no end mark: a poll is answered when its lines are in.
template <int Lines> bool linesIn(const QByteArray& received) {
    return received.count('\n') >= Lines;
}

// An HTTP answer is in when its body of Content-Length bytes is.
bool httpAnswerIn(const QByteArray& received) {
    const int headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const int at = received.toLower().indexOf("content-length:");
    if (at < 0 || at > headerEnd)
        return false;
    const int length = received.mid(at + 15, received.indexOf('\r', at) - at - 15).trimmed().toInt();
    return received.size() >= headerEnd + 4 + length;
}

QByteArray xmlRpcCall(const char* method) {
    const QByteArray body = QByteArray("<?xml version=\"1.0\"?><methodCall><methodName>") + method +
                            "</methodName><params></params></methodCall>";
    return "POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int seconds = secondsToRun(argc, argv);
    QApplication app(argc, argv);

    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Sim::PtyRadio simulator(Sim::LineOptions{std::chrono::microseconds(0), 38400});
    std::atomic<long> answersSent{0};
    simulator.setTrace([&answersSent](bool received, const std::string&) {
        if (!received)
            ++answersSent;
    });
    Storage::StorePortIn(config.path() + "/Corvane", simulator.slavePath(), 38400);

    Corvane window;
    window.show();

    // The read-back is over when the window is enabled again after the radio was asked for VX.
    QElapsedTimer clock;
    clock.start();
    const auto pump = [] { QApplication::processEvents(QEventLoop::AllEvents, 5); };
    if (!simulator.waitForCommand("VX;", std::chrono::seconds(60), pump)) {
        std::fprintf(stderr, "the read-back did not end\n");
        return 1;
    }
    while (!window.isEnabled() && clock.elapsed() < 70000)
        pump();
    simulator.waitForQuiet(std::chrono::milliseconds(300), std::chrono::seconds(5), pump);
    std::printf("read-back done in %.1f s\n", static_cast<double>(clock.elapsed()) / 1000.0);

    // The programs: on ports of their own, as the tests take them.
    window.networkServer()->listen(0, false);
    window.xmlRpcServer()->listen(0, false);
    // WSJT-X: VFO, split, frequency, mode and width, PTT (1 + 2 + 1 + 2 + 1 lines).
    PollingClient wsjtx("WSJT-X", "v\ns\nf\nm\nt\n", 1000, linesIn<7>);
    // CQRLOG: frequency, mode and width, VFO on one line.
    PollingClient cqrlog("CQRLOG", "fmv\n", 500, linesIn<4>);
    // An FLRig client: the frequency of the VFO in use.
    PollingClient xmlRpc("XML-RPC", xmlRpcCall("rig.get_vfo"), 500, httpAnswerIn);
    wsjtx.start(window.networkServer()->port());
    cqrlog.start(window.networkServer()->port());
    xmlRpc.start(window.xmlRpcServer()->port());

    const double startMiB = residentMiB();
    const double startHeapMiB = heapInUseMiB();
    const long answersAtStart = answersSent;
    double peakMiB = startMiB;
    double minuteOneMiB = -1; // caches and pools have filled by then

    // The event loop's pulse: a tick every 5 ms; a late tick is a stall of the window.
    constexpr int pulseMs = 5;
    QElapsedTimer pulseClock;
    pulseClock.start();
    qint64 lastPulse = 0, longestStallMs = 0, stallsOver50 = 0;
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        const qint64 now = pulseClock.elapsed();
        const qint64 stall = now - lastPulse - pulseMs;
        longestStallMs = std::max(longestStallMs, stall);
        if (stall > 50)
            ++stallsOver50;
        lastPulse = now;
    });

    int radioStep = 0;
    QTimer radioOperator;
    QObject::connect(&radioOperator, &QTimer::timeout,
                     [&] { simulator.operate(radioOperatorStep(radioStep++)); });

    // The window's operator: a tuning click, a function toggle, a page change, in turn.
    int operatorStep = 0;
    QTimer windowOperator;
    QObject::connect(&windowOperator, &QTimer::timeout, [&] {
        Ui::CorvaneClass& ui = window.ui;
        switch (operatorStep++ % 3) {
        case 0:
            ui.dial_VFOA->setValue((ui.dial_VFOA->value() + 1) % (ui.dial_VFOA->maximum() + 1));
            break;
        case 1:
            (operatorStep % 2 ? ui.btnIPO : ui.btnATT)->click();
            break;
        default: {
            const int page = (operatorStep / 3) % ui.tabWidget->count();
            ui.tabWidget->setCurrentIndex(page);
            window.on_uitabClicked(page);
            break;
        }
        }
    });

    // Once a minute: where memory and the stalls stand. The simulator's log of commands is
    // emptied, so that its growth is not counted as the window's.
    int minute = 0;
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        simulator.clearReceived();
        const double mib = residentMiB();
        peakMiB = std::max(peakMiB, mib);
        if (minute == 0)
            minuteOneMiB = mib;
        std::printf(
            "%3d min  RSS %.2f MiB  heap in use %.2f MiB  longest stall %lld ms  stalls > 50 ms %lld  "
            "answers %ld\n",
            ++minute, mib, heapInUseMiB(), static_cast<long long>(longestStallMs),
            static_cast<long long>(stallsOver50), answersSent - answersAtStart);
        std::fflush(stdout);
    });

    lastPulse = pulseClock.elapsed();
    pulse.start(pulseMs);
    radioOperator.start(350);
    windowOperator.start(300);
    report.start(60000);
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();

    simulator.clearReceived();
    const double endMiB = residentMiB();
    std::printf("ran %d s against the simulated radio at 38400 baud\n", seconds);
    std::printf(
        "resident memory: %.2f MiB after the read-back, %.2f MiB at the end (%+.2f MiB), peak %.2f MiB\n",
        startMiB, endMiB, endMiB - startMiB, std::max(peakMiB, endMiB));
    if (minuteOneMiB >= 0)
        std::printf("growth from minute 1: %+.2f MiB\n", endMiB - minuteOneMiB);
    std::printf("heap in use: %.2f MiB after the read-back, %.2f MiB at the end\n", startHeapMiB,
                heapInUseMiB());
    std::printf("longest event-loop stall: %lld ms; stalls over 50 ms: %lld\n",
                static_cast<long long>(longestStallMs), static_cast<long long>(stallsOver50));
    std::printf("answers handled: %ld\n", answersSent - answersAtStart);
    for (const PollingClient* client : {&wsjtx, &cqrlog, &xmlRpc})
        client->report();
    return 0;
}
