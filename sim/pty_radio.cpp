/*
 * Runs a simulated radio on its own thread against the master end of a pseudo-terminal. run()
 * polls the master and a wake-up pipe, cuts the incoming bytes at ";" into commands, and
 * handleCommand() paces each one on the emulated line, lets the radio answer under radioMutex,
 * logs it and sends the answers. Other threads queue bytes through sendRaw(); the radio's thread
 * sends them before and after each command, and other threads drive the radio through withRadio
 * and the locked shortcuts. Tests block on the log through waitUntil and waitForQuiet, which
 * logChanged wakes. The destructor sets stopping, wakes waitUntilTime and the poll, and joins the
 * thread before closing the pipe.
 */
#include "sim/pty_radio.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace Sim {

using Clock = std::chrono::steady_clock;

namespace {

// Bytes kept of a stream that never sends ";": far more than the longest command.
constexpr std::size_t kMaximumPartialCommand = 1024;

} // namespace

PtyRadio::PtyRadio(LineOptions lineOptions) : options(lineOptions) {
    // The pipe lets another thread end the radio thread's poll early; it is non-blocking so that
    // the drain loop in run() stops once the pipe is empty instead of blocking.
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the radio's wake-up pipe");
    // A set baud rate is handed to the radio as its CAT rate; with 0 the radio keeps its own.
    if (options.baud > 0)
        radio.setCatRate(options.baud);
    thread = std::thread([this] { run(); });
}

PtyRadio::~PtyRadio() {
    {
        // stopping is set under stopMutex so that a waitUntilTime between testing its predicate
        // and going to sleep cannot miss the notify that follows.
        std::lock_guard<std::mutex> lock(stopMutex);
        stopping = true;
    }
    stopRequested.notify_all();
    const char byte = 0;
    // One byte on the pipe ends the thread's poll at once rather than after its 100 ms timeout.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    // Joined before the pipe is closed, because the thread still polls and drains the pipe's read
    // end.
    thread.join();
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
}

void PtyRadio::run() {
    std::string buffer;
    while (!stopping) {
        // The 100 ms timeout makes the loop recheck stopping and the pending queue even when no
        // bytes come in.
        pollfd watched[2] = {{pty.masterFd(), POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        ::poll(watched, 2, 100);
        if ((watched[1].revents & POLLIN) != 0) {
            char drain[64];
            // Every wake byte is drained so that the next poll sleeps again; the loop ends when
            // read fails with EAGAIN on the empty pipe.
            while (::read(wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        // Queued messages go out before new commands are answered, so bytes from sendRaw keep
        // their place ahead of later answers.
        sendPending();
        buffer += pty.readAvailable();
        // One arrival time serves every command of this read; with a baud rate, handleCommand
        // places each one after the previous on the emulated line.
        const Clock::time_point arrival = Clock::now();
        // stopping is tested for each command, so a stop during a long batch leaves the rest
        // unhandled.
        for (std::size_t end; !stopping && (end = buffer.find(';')) != std::string::npos;) {
            const std::string command = buffer.substr(0, end + 1);
            buffer.erase(0, end + 1);
            handleCommand(command, arrival);
            sendPending();
        }
        // Only the last 1024 bytes of a stream without ";" stay: 1500 bytes of noise leave the
        // last 1024, so memory stays bounded and a later ";" still ends a command.
        if (buffer.size() > kMaximumPartialCommand)
            buffer.erase(0, buffer.size() - kMaximumPartialCommand);
    }
}

void PtyRadio::handleCommand(const std::string& command, Clock::time_point arrival) {
    // On a real line the command's bytes come in one after the other; the radio can act on
    // it only when the last one is in.
    if (options.baud > 0) {
        // lineFreeAt carries over between commands: at 4800 baud a 10-byte command takes 100 bits
        // / 4800 ≈ 20.8 ms, and a second one read in the same batch ends 20.8 ms after the first,
        // not after its own arrival.
        lineFreeAt = std::max(lineFreeAt, arrival) + lineTime(command.size());
        if (!waitUntilTime(lineFreeAt))
            return;
    }
    // Taken after the line wait, so the log's time is when the last byte came in on the emulated
    // line.
    const Clock::time_point received = Clock::now();
    {
        std::lock_guard<std::mutex> lock(traceMutex);
        if (trace)
            trace(true, command);
    }
    Messages answers;
    {
        std::lock_guard<std::mutex> lock(radioMutex);
        // Only the radio's own handling runs under radioMutex; tracing, logging and sending stay
        // outside it, so a thread using withRadio is not held up by the line.
        answers = radio.handle(command);
    }
    // Logged once the radio has acted on it, so that a test that has seen a command in the
    // log also sees its effect on the state; the answers follow.
    {
        std::lock_guard<std::mutex> lock(logMutex);
        log.push_back({command, received});
    }
    logChanged.notify_all();
    for (const std::string& answer : answers) {
        // Each answer waits `latency` from when the previous one was sent, so three answers take
        // three latencies; a stop returns without sending the rest.
        if (options.latency.count() > 0 && !waitUntilTime(Clock::now() + options.latency))
            return;
        send(answer);
    }
}

void PtyRadio::sendPending() {
    std::vector<std::string> messages;
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        // The swap takes the whole queue under the lock and sends it afterwards, so sendRaw never
        // waits on a slow line.
        messages.swap(pending);
    }
    for (const std::string& message : messages)
        send(message);
}

void PtyRadio::send(const std::string& message) {
    if (options.baud <= 0) {
        write(message);
    } else {
        // One byte at a time on the emulated line's clock; a late start does not add up.
        Clock::time_point next = Clock::now();
        for (char byte : message) {
            // A stop in the middle of a message returns without tracing the part that was written.
            if (!waitUntilTime(next))
                return;
            write(std::string_view(&byte, 1));
            next += lineTime(1);
        }
    }
    std::lock_guard<std::mutex> lock(traceMutex);
    if (trace)
        trace(false, message);
}

void PtyRadio::write(std::string_view bytes) {
    // Like PtyPair::write, but gives up when the radio stops: a program that never reads
    // must not keep the radio's thread alive.
    while (!bytes.empty() && !stopping) {
        const ssize_t n = ::write(pty.masterFd(), bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // Any other write error drops the rest of the bytes.
            return;
        } else {
            // A full buffer, an interrupted write or a zero-byte write waits up to 50 ms for room,
            // then retries; each retry rechecks stopping.
            pollfd writable{pty.masterFd(), POLLOUT, 0};
            ::poll(&writable, 1, 50);
        }
    }
}

bool PtyRadio::waitUntilTime(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(stopMutex);
    // The predicate holds at once when stopping is already set; otherwise the wait ends at the
    // deadline or at the destructor's notify.
    stopRequested.wait_until(lock, deadline, [this] { return stopping.load(); });
    return !stopping;
}

// Called only when baud is above 0; multiplying before dividing keeps precision: 1 byte at 9600
// baud gives 10e9 / 9600 = 1041666 ns.
std::chrono::nanoseconds PtyRadio::lineTime(std::size_t bytes) const {
    // A start bit, eight data bits and a stop bit per byte.
    return std::chrono::nanoseconds(static_cast<long long>(bytes) * 10 * 1000000000LL / options.baud);
}

// ---- What the radio received -----------------------------------------------------------

std::vector<ReceivedCommand> PtyRadio::received() const {
    std::lock_guard<std::mutex> lock(logMutex);
    // Returns a copy, so the caller reads it without holding logMutex.
    return log;
}

int PtyRadio::countReceived(const std::string& command) const {
    std::lock_guard<std::mutex> lock(logMutex);
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const ReceivedCommand& entry) { return entry.text == command; }));
}

void PtyRadio::clearReceived() {
    std::lock_guard<std::mutex> lock(logMutex);
    log.clear();
}

bool PtyRadio::waitForCommand(const std::string& command, std::chrono::milliseconds timeout,
                              const std::function<void()>& pump) {
    return waitUntil(
        [&](const std::vector<ReceivedCommand>& commands) {
            return std::any_of(commands.begin(), commands.end(),
                               [&](const ReceivedCommand& entry) { return entry.text == command; });
        },
        timeout, pump);
}

bool PtyRadio::waitUntil(const std::function<bool(const std::vector<ReceivedCommand>&)>& done,
                         std::chrono::milliseconds timeout, const std::function<void()>& pump) {
    const Clock::time_point deadline = Clock::now() + timeout;
    std::unique_lock<std::mutex> lock(logMutex);
    for (;;) {
        // done runs with logMutex held, so it must not call received() or another log accessor,
        // which would lock the same mutex again.
        if (done(log))
            return true;
        if (Clock::now() >= deadline)
            return false;
        // With pump, the lock is released while pump runs and each wait lasts at most 2 ms, so the
        // caller's event loop keeps turning; without it the wait sleeps until a log change or the
        // deadline.
        if (pump) {
            lock.unlock();
            pump();
            lock.lock();
            logChanged.wait_for(lock, std::chrono::milliseconds(2));
        } else {
            logChanged.wait_until(lock, deadline);
        }
    }
}

bool PtyRadio::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout,
                            const std::function<void()>& pump) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + timeout;
    for (;;) {
        // last starts at the call, so an old entry cannot count as quiet at once: with quiet 50 ms
        // and a last command 1 s ago, the call still waits 50 ms.
        Clock::time_point last = start;
        {
            std::lock_guard<std::mutex> lock(logMutex);
            if (!log.empty())
                last = std::max(last, log.back().time);
        }
        const Clock::time_point now = Clock::now();
        if (now - last >= quiet)
            return true;
        if (now >= deadline)
            return false;
        if (pump)
            pump();
        // Polls every 2 ms instead of waiting on logChanged, since quiet is the absence of any
        // notification.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// ---- Driving the radio -----------------------------------------------------------------

void PtyRadio::sendRaw(const std::string& bytes) {
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        pending.push_back(bytes);
    }
    const char byte = 0;
    // The wake byte makes the thread send the queued bytes right away rather than after its poll's
    // timeout.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
}

void PtyRadio::operate(const std::string& command) {
    // The reports are built under radioMutex and queued after it is released, so they go out on
    // the radio's thread behind bytes queued earlier.
    Messages reports = withRadio([&](SimulatedRadio& r) { return r.operate(command); });
    for (const std::string& message : reports)
        sendRaw(message);
}

// Each shortcut holds radioMutex for its one call, so it never overlaps a command the thread is
// handling.
int PtyRadio::value(const std::string& read) const {
    std::lock_guard<std::mutex> lock(radioMutex);
    return radio.value(read);
}
void PtyRadio::setValue(const std::string& read, int value) {
    withRadio([&](SimulatedRadio& r) { r.setValue(read, value); });
}
int PtyRadio::menuValue(int number) const {
    std::lock_guard<std::mutex> lock(radioMutex);
    return radio.menuValue(number);
}
void PtyRadio::setMenuValue(int number, int value) {
    withRadio([&](SimulatedRadio& r) { r.setMenuValue(number, value); });
}
void PtyRadio::setModelId(int id) {
    withRadio([&](SimulatedRadio& r) { r.setModelId(id); });
}
void PtyRadio::setPower(bool on) {
    withRadio([&](SimulatedRadio& r) { r.setPower(on); });
}
bool PtyRadio::powered() const {
    std::lock_guard<std::mutex> lock(radioMutex);
    return radio.powered();
}
void PtyRadio::rejectRead(const std::string& command) {
    withRadio([&](SimulatedRadio& r) { r.rejectRead(command); });
}
void PtyRadio::silenceRead(const std::string& command, int times) {
    withRadio([&](SimulatedRadio& r) { r.silenceRead(command, times); });
}
void PtyRadio::clearFaults() {
    withRadio([](SimulatedRadio& r) { r.clearFaults(); });
}

void PtyRadio::setTrace(std::function<void(bool, const std::string&)> callback) {
    // The callback is replaced under traceMutex, the lock handleCommand and send hold while
    // calling it, so it is never swapped in the middle of a call.
    std::lock_guard<std::mutex> lock(traceMutex);
    trace = std::move(callback);
}

int PtyRadio::lineSpeed() const {
    termios settings{};
    if (::tcgetattr(pty.slaveFd(), &settings) != 0)
        return 0;
    struct Speed {
        speed_t code;
        int bits;
    };
    static constexpr Speed speeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                                       {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    // The output speed's B constants are codes that need not equal the bit rate, hence the table;
    // a speed outside it, such as B230400, gives 0.
    const speed_t code = ::cfgetospeed(&settings);
    for (const Speed& s : speeds)
        if (s.code == code)
            return s.bits;
    return 0;
}

} // namespace Sim
