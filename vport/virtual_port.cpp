#include "vport/virtual_port.h"

#include "app/trace.h"
#include "net/radio_reads.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

// A program that opens the port is found within this time.
constexpr int openWatchMs = 100;
// How soon a program waiting for room on the line is looked at again.
constexpr int lineWaitMs = 10;
// A "?;" this soon after a set of the program's refuses that set.
constexpr qint64 refusalWindowMs = 300;

// How long a read of each mnemonic is, its ";" included: a mnemonic with a selector (MD0;,
// RM5;, BP01;) is read with it, every other one alone (FA;). A command of another length is
// a set, and so are the few that act without a parameter.
struct ReadForm {
    const char* mnemonics;
    std::size_t length;
};
// clang-format off
constexpr ReadForm readForms[] = {
    // mnemonics                                                     length
    {"AG BC CF CT GT IS MD NA NB NL NR OS PA RA RG RL SH SM SQ RM KM ML PR", 4},
    {"BP CN CO",                                                     5},
    {"EX",                                                           7},
};
// clang-format on
constexpr const char* parameterlessSets = "SV AB BA ZI AM MA VM UP DN QI QR RC";

bool listed(const char* list, const std::string& mnemonic) {
    return std::string_view(list).find(mnemonic) != std::string_view::npos;
}

bool wellFormed(const std::string& command) {
    if (command.size() < 3 || command.size() > VirtualPort::maxCommandLength + 1)
        return false;
    if (command[0] < 'A' || command[0] > 'Z' || command[1] < 'A' || command[1] > 'Z')
        return false;
    for (std::size_t i = 2; i + 1 < command.size(); ++i) {
        const char c = command[i];
        // A keyer text may hold the CW punctuation.
        if (c < ' ' || c > '~')
            return false;
    }
    return true;
}

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

VirtualPort::VirtualPort(Host host, RadioReads& reads, QObject* parent)
    : QObject(parent), host(std::move(host)), reads(reads), openWatch(new QTimer(this)),
      lineWait(new QTimer(this)) {
    openWatch->setInterval(openWatchMs);
    lineWait->setSingleShot(true);
    lineWait->setInterval(lineWaitMs);
    connect(lineWait, &QTimer::timeout, this, &VirtualPort::next);
    connect(openWatch, &QTimer::timeout, this, &VirtualPort::watchForProgram);
}

VirtualPort::~VirtualPort() {
    close();
}

bool VirtualPort::open(const QString& path) {
    close();
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isSymLink()) {
            error = QString("%1 exists and is not a link").arg(path);
            return false;
        }
        QFile::remove(path);
    }
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        error = QString("cannot create a pseudo-terminal: %1").arg(qt_error_string(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Raw, as a serial line: no echo, no line editing, no translation of CR.
    termios settings{};
    if (tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        cfsetspeed(&settings, B38400);
        tcsetattr(fd, TCSANOW, &settings);
    }
    slavePath = QString::fromLocal8Bit(ptsname(fd));
    if (!QFile::link(slavePath, path)) {
        error = QString("cannot make %1 a link to %2").arg(path, slavePath);
        ::close(fd);
        return false;
    }
    master = fd;
    linkPath = path;
    error.clear();
    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    notifier->setEnabled(false);
    connect(notifier, &QSocketNotifier::activated, this, &VirtualPort::onReadable);
    openWatch->start();
    Trace(fmt::format("virtual port {:s} -> {:s}\r\n", path.toStdString(), slavePath.toStdString()));
    return true;
}

void VirtualPort::close() {
    if (master < 0)
        return;
    if (connected)
        lostProgram();
    openWatch->stop();
    delete notifier;
    notifier = nullptr;
    ::close(master);
    master = -1;
    // Only the link made here is taken away.
    if (QFileInfo(linkPath).isSymLink() && QFileInfo(linkPath).symLinkTarget() == slavePath)
        QFile::remove(linkPath);
    linkPath.clear();
    slavePath.clear();
}

// A program has the slave open once the master no longer reads as hung up.
void VirtualPort::watchForProgram() {
    if (master < 0 || connected)
        return;
    pollfd state{master, POLLIN, 0};
    if (::poll(&state, 1, 0) < 0 || (state.revents & POLLHUP) != 0)
        return;
    connected = true;
    openWatch->stop();
    notifier->setEnabled(true);
    Trace("a program opened the virtual port\r\n");
    emit programOpened();
}

void VirtualPort::onReadable() {
    // One chunk per turn of the event loop: a program that floods the port leaves the panel
    // its turn, and the notifier calls again for the rest.
    char chunk[1024];
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        // EIO: the last program closed its end.
        lostProgram();
        return;
    }
    buffer.append(chunk, static_cast<std::size_t>(n));
    for (std::size_t end; (end = buffer.find(';')) != std::string::npos;) {
        std::string command = buffer.substr(0, end + 1);
        buffer.erase(0, end + 1);
        // Line ends and blanks between commands are no part of them.
        command.erase(0, command.find_first_not_of(" \r\n\t"));
        if (!command.empty())
            commands.push_back(std::move(command));
    }
    if (buffer.size() > static_cast<std::size_t>(maxCommandLength)) {
        Trace(fmt::format("virtual port: dropped {:d} bytes without ;\r\n", buffer.size()));
        buffer.clear();
        sendToProgram("?;");
    }
    next();
    // What waits here is bounded: the program's further bytes wait in the pseudo-terminal,
    // whose buffer stops a program that writes on regardless.
    if (commands.size() >= maxWaitingCommands)
        notifier->setEnabled(false);
}

void VirtualPort::lostProgram() {
    connected = false;
    ++generation;
    busy = false;
    commands.clear();
    buffer.clear();
    autoInformation = false;
    setSinceRead = false;
    if (notifier)
        notifier->setEnabled(false);
    if (master >= 0)
        openWatch->start();
    Trace("the program closed the virtual port\r\n");
    if (host.closed)
        host.closed();
    emit programClosed();
}

void VirtualPort::next() {
    while (!busy && connected && !commands.empty()) {
        if (host.lineHasRoom && !host.lineHasRoom()) {
            lineWait->start();
            break;
        }
        const std::string command = std::move(commands.front());
        commands.pop_front();
        handle(command);
    }
    if (connected && notifier && !notifier->isEnabled() && commands.size() < maxWaitingCommands)
        notifier->setEnabled(true);
}

bool VirtualPort::isRead(const std::string& command) {
    const std::string mnemonic = command.substr(0, 2);
    for (const ReadForm& form : readForms)
        if (listed(form.mnemonics, mnemonic))
            return command.size() == form.length;
    return command.size() == 3 && !listed(parameterlessSets, mnemonic);
}

void VirtualPort::handle(const std::string& command) {
    Trace(fmt::format("virtual port <- {:s}\r\n", command.substr(0, 80)));
    if (!wellFormed(command)) {
        Trace(fmt::format("virtual port: refused {:s}\r\n", command.substr(0, 80)));
        sendToProgram("?;");
        return;
    }
    // The program's own auto-information: Corvane's stays on for its own following of the radio.
    if (command == "AI;") {
        sendToProgram(autoInformation ? "AI1;" : "AI0;");
        return;
    }
    if (command == "AI0;" || command == "AI1;") {
        autoInformation = command == "AI1;";
        return;
    }
    if (isRead(command)) {
        if (!setSinceRead) {
            if (const std::optional<std::string> known = host.known(command)) {
                sendToProgram(*known);
                return;
            }
        }
        busy = true;
        const quint64 asked = generation;
        reads.ask(command, [this, asked](std::optional<std::string> answer) {
            if (asked != generation)
                return;
            busy = false;
            setSinceRead = false;
            // An unanswered read gets nothing, as from the radio; a refused one its "?;".
            sendToProgram(answer ? *answer : std::string("?;"));
            next();
        });
        return;
    }
    if (!host.set(command)) {
        sendToProgram("?;");
        return;
    }
    setSinceRead = true;
    lastSetAtMs = nowMs();
}

void VirtualPort::radioReported(const std::string& message) {
    if (!connected)
        return;
    if (message == "?;") {
        // A refusal of the program's last set, when it has just gone out and no read of the
        // program's is with the radio (a refused read comes back through the reads).
        if (!busy && lastSetAtMs >= 0 && nowMs() - lastSetAtMs < refusalWindowMs) {
            lastSetAtMs = -1;
            sendToProgram(message);
        }
        return;
    }
    // The meter answers are the window's own poll, no report of the radio's.
    if (!autoInformation || message.compare(0, 2, "SM") == 0 || message.compare(0, 2, "RM") == 0)
        return;
    sendToProgram(message);
}

void VirtualPort::sendToProgram(const std::string& bytes) {
    if (master < 0 || !connected)
        return;
    Trace(fmt::format("virtual port -> {:s}\r\n", bytes));
    const ssize_t n = ::write(master, bytes.data(), bytes.size());
    if (n != static_cast<ssize_t>(bytes.size()))
        Trace(fmt::format("virtual port: the program does not read; dropped {:s}\r\n", bytes));
}
