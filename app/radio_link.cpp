/*
 * RadioLink is a single QIODevice over either a QSerialPort or a QTcpSocket to ser2net, chosen
 * once in the constructor by networkAddress. A serial link forwards its port's signals and opens
 * in openLink. A network link connects in openLink and opens in becomeOpen: at once for raw TCP,
 * or for RFC 2217 once the telnet session's agreement leaves Pending or the negotiation timer runs
 * out. Received bytes collect in inbox; written bytes are logged as segments so that bytesWritten
 * counts only the caller's data. Every socket failure goes through fail, which drops the socket
 * and emits failed.
 */
#include "app/radio_link.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {
// One network scheme: a name starting with prefix, in any letter case, is a link of this kind.
struct Scheme {
    const char* prefix;
    RadioLink::Kind kind;
};
// prefix     | link
constexpr Scheme schemes[] = {
    {"tcp://", RadioLink::Kind::RawTcp},
    {"rfc2217://", RadioLink::Kind::Rfc2217},
};
} // namespace

std::optional<RadioLink::NetworkAddress> RadioLink::networkAddress(const QString& name) {
    for (const Scheme& scheme : schemes) {
        if (!name.startsWith(scheme.prefix, Qt::CaseInsensitive))
            continue;
        const QUrl url(name.trimmed(), QUrl::StrictMode);
        const int port = url.port();
        if (!url.isValid() || url.host().isEmpty() || port < 1 || port > 65535 ||
            !(url.path().isEmpty() || url.path() == "/"))
            return std::nullopt;
        return NetworkAddress{scheme.kind, url.host(), static_cast<quint16>(port)};
    }
    return std::nullopt;
}

QString RadioLink::networkName(Kind kind, const QString& host, quint16 port) {
    const QString shownHost = host.contains(':') ? "[" + host + "]" : host;
    return QString("%1%2:%3").arg(kind == Kind::Rfc2217 ? "rfc2217://" : "tcp://", shownHost).arg(port);
}

RadioLink::RadioLink(const QString& name, qint32 baudRate, QObject* parent)
    : QIODevice(parent), linkName(name), speed(baudRate) {
    if (const std::optional<NetworkAddress> network = networkAddress(name)) {
        address = *network;
        linkKind = address.kind;
        attemptTimer = new QTimer(this);
        attemptTimer->setSingleShot(true);
        // The single timer covers both phases: before the socket connects it fails the link;
        // during RFC 2217 negotiation it opens the link at ser2net's own speed.
        connect(attemptTimer, &QTimer::timeout, this, [this] {
            if (socket && socket->state() != QAbstractSocket::ConnectedState)
                fail(QString("the radio's network port at %1 does not answer the connection").arg(place()));
            else if (telnet && !isOpen()) {
                // Not a telnet server, or one without RFC 2217: go on with the speed set there.
                emit settingsRefused(QString("the radio's network port at %1 does not answer the serial port "
                                             "settings (RFC 2217): the speed is the one set at ser2net")
                                         .arg(place()));
                becomeOpen();
            }
        });
        return;
    }
    // For a device path, or any name networkAddress rejects, the name is taken as a serial device.
    serialPort = new QSerialPort(name, this);
    connect(serialPort, &QSerialPort::readyRead, this, &QIODevice::readyRead);
    connect(serialPort, &QSerialPort::bytesWritten, this, &QIODevice::bytesWritten);
    connect(serialPort, &QSerialPort::errorOccurred, this, &RadioLink::serialError);
}

RadioLink::~RadioLink() {
    dropSocket();
}

QString RadioLink::place() const {
    return QString("%1:%2")
        .arg(address.host.contains(':') ? "[" + address.host + "]" : address.host)
        .arg(address.port);
}

bool RadioLink::openLink() {
    if (isOpen())
        return true;
    if (serialPort) {
        // The stored speed is applied before opening, so a setBaudRate call made while closed
        // still takes effect.
        serialPort->setBaudRate(speed, QSerialPort::AllDirections);
        if (!serialPort->open(QIODevice::ReadWrite))
            return false;
        // Unbuffered, so every read reaches readData and the bytes stay in the serial port or
        // inbox.
        QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        return true;
    }
    // A socket that exists but is not open is still connecting; no second attempt is started.
    if (socket)
        return false; // connecting already
    socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::connected, this, &RadioLink::onSocketConnected);
    connect(socket, &QTcpSocket::readyRead, this, &RadioLink::onSocketReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &RadioLink::onSocketBytesWritten);
    connect(socket, &QTcpSocket::errorOccurred, this, &RadioLink::onSocketError);
    // Clears what a previous socket left behind, so old bytes and byte counts do not mix with the
    // new connection.
    inbox.clear();
    segments.clear();
    wireDone = 0;
    telnet.reset();
    attemptTimer->start(connectTimeoutMs);
    socket->connectToHost(address.host, address.port);
    return false;
}

// True from openLink on a network link until becomeOpen or dropSocket.
bool RadioLink::connecting() const {
    return socket && !isOpen();
}

void RadioLink::close() {
    if (isOpen())
        QIODevice::close();
    if (serialPort)
        serialPort->close();
    dropSocket();
}

void RadioLink::dropSocket() {
    if (attemptTimer)
        attemptTimer->stop();
    if (!socket)
        return;
    // Disconnecting first keeps abort's signals from reaching onSocketError and calling fail a
    // second time; deleteLater lets this run from inside the socket's own signal.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    socket = nullptr;
}

qint64 RadioLink::bytesAvailable() const {
    return (serialPort ? serialPort->bytesAvailable() : inbox.size()) + QIODevice::bytesAvailable();
}

qint64 RadioLink::bytesToWrite() const {
    if (serialPort)
        return serialPort->bytesToWrite();
    return socket ? socket->bytesToWrite() : 0;
}

// Blocks: for benchmarks and tools, never the window.
bool RadioLink::waitForReadyRead(int msecs) {
    if (serialPort)
        return serialPort->waitForReadyRead(msecs);
    return socket && socket->waitForReadyRead(msecs);
}

bool RadioLink::setBaudRate(qint32 baudRate) {
    speed = baudRate;
    if (serialPort)
        return serialPort->setBaudRate(baudRate, QSerialPort::AllDirections);
    // Before the link opens, only speed changes; onSocketConnected puts it into the session's
    // first settings.
    if (telnet && isOpen())
        sendProtocol(telnet->setBaudRate(static_cast<std::uint32_t>(baudRate)));
    return true;
}

void RadioLink::clearInput() {
    if (serialPort)
        serialPort->clear(QSerialPort::Input);
    inbox.clear();
}

bool RadioLink::flush() {
    if (serialPort)
        return serialPort->flush();
    return socket && socket->flush();
}

qint64 RadioLink::readData(char* data, qint64 maxSize) {
    if (serialPort)
        return serialPort->read(data, maxSize);
    // With 5 bytes in inbox and maxSize 3, 3 are copied and removed, and 2 wait for the next read.
    const qint64 n = std::min<qint64>(maxSize, inbox.size());
    std::copy_n(inbox.constData(), n, data);
    inbox.remove(0, static_cast<int>(n));
    return n;
}

qint64 RadioLink::writeData(const char* data, qint64 size) {
    if (serialPort)
        return serialPort->write(data, size);
    if (!socket)
        return -1;
    const std::string_view bytes(data, static_cast<std::size_t>(size));
    // Telnet escaping can make the wire longer than the data: 4 data bytes going out as 5 wire
    // bytes are logged as {5, 4}, and the caller is told 4.
    const std::string wire = telnet ? Rfc2217::Session::escape(bytes) : std::string(bytes);
    if (socket->write(wire.data(), static_cast<qint64>(wire.size())) < 0)
        return -1;
    segments.push_back({static_cast<qint64>(wire.size()), size});
    return size;
}

void RadioLink::sendProtocol(const std::string& bytes) {
    if (bytes.empty() || !socket)
        return;
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Protocol bytes use socket bytes but carry none of the caller's data.
    segments.push_back({static_cast<qint64>(bytes.size()), 0});
}

void RadioLink::onSocketConnected() {
    // One CAT command is a few bytes: each goes out at once, not gathered for a fuller packet.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (linkKind != Kind::Rfc2217) {
        becomeOpen();
        return;
    }
    Rfc2217::PortSettings settings;
    settings.baudRate = static_cast<std::uint32_t>(speed);
    telnet = std::make_unique<Rfc2217::Session>(settings);
    sendProtocol(telnet->start());
    // The timer now bounds the negotiation rather than the connection.
    attemptTimer->start(negotiationTimeoutMs);
    // ser2net greets at once; its answers may already be here.
    onSocketReadyRead();
}

void RadioLink::onSocketReadyRead() {
    if (!socket)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    if (!telnet) {
        inbox += bytes;
    } else {
        std::string data, reply;
        const Rfc2217::Agreement before = telnet->agreement();
        telnet->receive(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), data,
                        reply);
        sendProtocol(reply);
        inbox.append(data.data(), static_cast<int>(data.size()));
        // The link opens once the agreement is settled either way; settingsRefused is emitted only
        // on the step from Pending to Refused, so later reads do not repeat it.
        if (!isOpen() && telnet->agreement() != Rfc2217::Agreement::Pending) {
            if (telnet->agreement() == Rfc2217::Agreement::Refused && before == Rfc2217::Agreement::Pending)
                emit settingsRefused(QString("the radio's network port at %1 does not take serial port "
                                             "settings (RFC 2217): the speed is the one set at ser2net")
                                         .arg(place()));
            becomeOpen();
        }
    }
    // Before the link opens, data waits in inbox; becomeOpen announces it.
    if (isOpen() && !inbox.isEmpty())
        emit readyRead();
}

void RadioLink::becomeOpen() {
    attemptTimer->stop();
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    emit connected();
    if (!inbox.isEmpty())
        emit readyRead();
}

void RadioLink::onSocketBytesWritten(qint64 bytes) {
    qint64 data = 0;
    wireDone += bytes;
    // With segments {5,4},{3,0}, a report of 6 bytes pops the first (data 4, wireDone 1) and stops
    // at the second; a later report of 2 makes wireDone 3, pops it and adds 0.
    while (!segments.empty() && wireDone >= segments.front().wire) {
        wireDone -= segments.front().wire;
        data += segments.front().data;
        segments.pop_front();
    }
    // Also when only protocol bytes went: the window feeds the link again on this signal.
    emit bytesWritten(data);
}

void RadioLink::onSocketError() {
    if (!socket)
        return;
    const QString at = QString("the radio's network port at %1").arg(place());
    // Maps the socket's error to the operator's words; every case ends in fail, so the socket goes
    // and failed carries the reason.
    switch (socket->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        fail(at + " refused the connection (is ser2net running there, on this port?)");
        break;
    case QAbstractSocket::HostNotFoundError:
        fail(QString("%1 cannot be found: no host is known as %2").arg(at, address.host));
        break;
    case QAbstractSocket::RemoteHostClosedError:
        fail(at + " closed the connection");
        break;
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        fail(QString("%1 cannot be reached: %2").arg(at, socket->errorString()));
        break;
    default:
        fail(QString("%1: %2").arg(at, socket->errorString()));
        break;
    }
}

// The socket goes at once; the window hears why and closes this link in its own time.
void RadioLink::fail(const QString& reason) {
    dropSocket();
    emit failed(reason);
}
