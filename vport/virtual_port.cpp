#include "vport/virtual_port.h"

#include "app/trace.h"
#include "net/radio_reads.h"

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

} // namespace

VirtualPort::VirtualPort(Host host, RadioReads& reads, QObject* parent)
    : QObject(parent), host(std::move(host)), reads(reads), openWatch(new QTimer(this)),
      lineWait(new QTimer(this)),
      commands({[this](const std::string& read) { return this->host.known(read); },
                [this](const std::string& set) { return this->host.set(set); },
                [this](const std::string& read, std::function<void(PortCommands::Answer)> done) {
                    this->reads.ask(read, std::move(done));
                },
                [this] { return !this->host.lineHasRoom || this->host.lineHasRoom(); },
                [this] { lineWait->start(); },
                [this] {
                    // The pseudo-terminal's buffer holds what the program writes meanwhile.
                    if (connected && notifier && !notifier->isEnabled())
                        notifier->setEnabled(true);
                },
                [this](const std::string& bytes) { sendToProgram(bytes); }}) {
    openWatch->setInterval(openWatchMs);
    lineWait->setSingleShot(true);
    lineWait->setInterval(lineWaitMs);
    connect(lineWait, &QTimer::timeout, this, [this] {
        if (connected)
            commands.next();
    });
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
    commands.receive(std::string_view(chunk, static_cast<std::size_t>(n)));
    // What waits here is bounded: the program's further bytes wait in the pseudo-terminal,
    // whose buffer stops a program that writes on regardless.
    if (connected && commands.full())
        notifier->setEnabled(false);
}

void VirtualPort::lostProgram() {
    connected = false;
    commands.reset();
    lineWait->stop();
    if (notifier)
        notifier->setEnabled(false);
    if (master >= 0)
        openWatch->start();
    Trace("the program closed the virtual port\r\n");
    if (host.closed)
        host.closed();
    emit programClosed();
}

void VirtualPort::radioReported(const std::string& message) {
    if (connected)
        commands.radioReported(message);
}

void VirtualPort::sendToProgram(const std::string& bytes) {
    if (master < 0 || !connected)
        return;
    Trace(fmt::format("virtual port -> {:s}\r\n", bytes));
    const ssize_t n = ::write(master, bytes.data(), bytes.size());
    if (n != static_cast<ssize_t>(bytes.size()))
        Trace(fmt::format("virtual port: the program does not read; dropped {:s}\r\n", bytes));
}
