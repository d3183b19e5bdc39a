// The whole start-up read-back against the simulated FT-891 on a pseudo-terminal at 38400 baud
// with 1 ms per answer, next to the bound the line itself sets (every byte both ways at 10 bits
// a byte, plus the latency of every answer) and next to a minimal client that replays the same
// commands on the same kind of line and writes each next read as soon as the answer is in.
// The turnaround is the time from an answer's last byte to the first byte of the next read.
// Once on the local port, once through ser2net on 127.0.0.1 as RFC 2217 (the radio at another
// place, less the network between).

#include "app/Corvane.h"
#include "app/resources.h"
#include "sim/pty_radio.h"
#include "storage/tables.h"
#include "tests/app/ser2net.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int baud = 38400;
constexpr auto latency = std::chrono::milliseconds(1);

using Clock = std::chrono::steady_clock;

// What the radio's side of the line saw: bytes, answers and the turnaround of each read that
// followed an answer. Written on the radio's thread.
struct LineCount {
    std::atomic<long> bytes{0};
    std::atomic<long> answers{0};
    std::mutex mutex;
    Clock::time_point lastAnswer;
    bool answerOutstanding = false;
    std::vector<double> turnaroundsMs;
    // The commands in order, each with whether an answer followed it before the next one.
    std::vector<std::pair<std::string, bool>> commands;

    void clear() {
        bytes = 0;
        answers = 0;
        std::lock_guard<std::mutex> lock(mutex);
        answerOutstanding = false;
        turnaroundsMs.clear();
        commands.clear();
    }
    void note(bool received, const std::string& message) {
        const Clock::time_point now = Clock::now();
        bytes += static_cast<long>(message.size());
        std::lock_guard<std::mutex> lock(mutex);
        if (!received) {
            ++answers;
            lastAnswer = now;
            answerOutstanding = true;
            if (!commands.empty())
                commands.back().second = true;
            return;
        }
        if (answerOutstanding) {
            // The radio notes a command once its last byte is in; its first came that much earlier.
            const auto firstByte =
                now - std::chrono::nanoseconds(static_cast<long>(message.size()) * 10'000'000'000L / baud);
            turnaroundsMs.push_back(
                std::max(0.0, std::chrono::duration<double, std::milli>(firstByte - lastAnswer).count()));
            answerOutstanding = false;
        }
        commands.emplace_back(message, false);
    }
};

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// The least a program can do: write a command, and for a read wait for its answer's ";" before
// the next one. Returns false when the radio does not answer.
bool replay(const std::string& path, const std::vector<std::pair<std::string, bool>>& commands) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B38400);
    ::tcsetattr(fd, TCSANOW, &tio);
    bool ok = true;
    for (const auto& [command, answered] : commands) {
        if (::write(fd, command.data(), command.size()) != static_cast<ssize_t>(command.size())) {
            ok = false;
            break;
        }
        if (!answered)
            continue;
        char byte = 0;
        do {
            if (::read(fd, &byte, 1) != 1) {
                ok = false;
                break;
            }
        } while (byte != ';');
        if (!ok)
            break;
    }
    ::close(fd);
    return ok;
}

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void FullReadBack(benchmark::State& state, bool overSer2net) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Sim::PtyRadio radio({std::chrono::duration_cast<std::chrono::microseconds>(latency), baud});
    LineCount line;
    radio.setTrace([&line](bool received, const std::string& message) { line.note(received, message); });
    std::unique_ptr<Ser2net> server;
    std::string port = radio.slavePath();
    if (overSer2net) {
        server = std::make_unique<Ser2net>(Ser2net::Kind::Rfc2217, radio.slavePath(), baud);
        if (!server->start()) {
            state.SkipWithError("ser2net did not start");
            return;
        }
        port = server->portName().toStdString();
    }
    Storage::StorePortIn(config.path() + "/Corvane", port, baud);

    // The first read-back follows the power query at start; the measured ones are asked for.
    auto window = std::make_unique<Corvane>();
    if (!radio.waitForCommand("VX;", std::chrono::seconds(30), [] { QApplication::processEvents(); }) ||
        !runUntil([&] { return window->isEnabled(); }, 5000)) {
        state.SkipWithError("the first read-back did not finish");
        return;
    }
    runUntil([] { return false; }, 300);

    double boundSeconds = 0, elapsedSeconds = 0;
    std::vector<double> turnarounds;
    std::vector<std::pair<std::string, bool>> commands;
    for (auto _ : state) {
        line.clear();
        radio.clearReceived();
        QElapsedTimer clock;
        clock.start();
        window->startReadBack();
        const bool finished = runUntil([&] { return window->isEnabled(); }, 30000);
        const qint64 ns = clock.nsecsElapsed();
        if (!finished) {
            state.SkipWithError("the read-back did not finish");
            return;
        }
        elapsedSeconds += static_cast<double>(ns) / 1e9;
        boundSeconds += static_cast<double>(line.bytes) * 10.0 / baud +
                        static_cast<double>(line.answers) * std::chrono::duration<double>(latency).count();
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
        {
            std::lock_guard<std::mutex> lock(line.mutex);
            turnarounds.insert(turnarounds.end(), line.turnaroundsMs.begin(), line.turnaroundsMs.end());
            commands = line.commands;
        }
        // The answers to the second pass drain before the next round.
        runUntil([] { return false; }, 300);
    }
    state.counters["turnaround_median_ms"] = benchmark::Counter(percentile(turnarounds, 0.5));
    state.counters["turnaround_p99_ms"] = benchmark::Counter(percentile(turnarounds, 0.99));

    // The minimal client on a radio of its own, with the window gone from the line.
    window.reset();
    Sim::PtyRadio bare({std::chrono::duration_cast<std::chrono::microseconds>(latency), baud});
    LineCount bareLine;
    bare.setTrace(
        [&bareLine](bool received, const std::string& message) { bareLine.note(received, message); });
    double bareSeconds = 0;
    std::vector<double> bareTurnarounds;
    constexpr int bareRounds = 5;
    for (int round = 0; round < bareRounds; ++round) {
        bareLine.clear();
        const Clock::time_point start = Clock::now();
        if (!replay(bare.slavePath(), commands)) {
            state.SkipWithError("the minimal client's replay failed");
            return;
        }
        bareSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        std::lock_guard<std::mutex> lock(bareLine.mutex);
        bareTurnarounds.insert(bareTurnarounds.end(), bareLine.turnaroundsMs.begin(),
                               bareLine.turnaroundsMs.end());
    }
    state.counters["minimal_ms"] = benchmark::Counter(bareSeconds * 1e3 / bareRounds);
    state.counters["minimal_turnaround_median_ms"] = benchmark::Counter(percentile(bareTurnarounds, 0.5));
    state.counters["ratio_to_minimal"] = benchmark::Counter(
        (elapsedSeconds / static_cast<double>(state.iterations())) / (bareSeconds / bareRounds));
    state.counters["commands"] = benchmark::Counter(static_cast<double>(commands.size()));
    state.counters["line_bound_ms"] = benchmark::Counter(boundSeconds * 1e3 / state.iterations());
    state.counters["ratio_to_bound"] = benchmark::Counter(elapsedSeconds / boundSeconds);
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(line.bytes));
    state.counters["answers"] = benchmark::Counter(static_cast<double>(line.answers));
}
BENCHMARK_CAPTURE(FullReadBack, local_port, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(FullReadBack, rfc2217_ser2net, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InitCorvaneResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
