#pragma once

// The way to the radio's CAT port, whichever it is: a serial device on this computer, or the
// radio's serial port served on the network by ser2net, as raw TCP ("tcp://HOST:PORT", the
// speed set at ser2net) or as telnet with serial-port control ("rfc2217://HOST:PORT", Corvane
// sets the speed, 8N1, no flow control, DTR and RTS raised). The window reads, writes and
// closes it as one device; what lies behind it only shows in its faults.

#include "link/rfc2217.h"

#include <QIODevice>
#include <QSerialPort>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

class QTcpSocket;
class QTimer;

class RadioLink : public QIODevice {
    Q_OBJECT

public:
    enum class Kind : std::uint8_t { Serial, RawTcp, Rfc2217 };
    struct NetworkAddress {
        Kind kind = Kind::RawTcp;
        QString host;
        quint16 port = 0;
    };
    // "tcp://HOST:PORT" or "rfc2217://HOST:PORT" (a bracketed IPv6 address too); nothing for a
    // device path, or for a network name without a host or a port from 1 to 65535.
    static std::optional<NetworkAddress> networkAddress(const QString& name);
    static QString networkName(Kind kind, const QString& host, quint16 port);

    RadioLink(const QString& name, qint32 baudRate, QObject* parent = nullptr);
    ~RadioLink() override;

    Kind kind() const { return linkKind; }
    bool isNetwork() const { return linkKind != Kind::Serial; }
    const QString& name() const { return linkName; }
    // "HOST:PORT" of a network port.
    QString place() const;

    // A serial port opens at once (true when it did). A network port is connected to: it is
    // open when it emits connected(), or it emits failed() with the reason.
    bool openLink();
    bool connecting() const;
    // Closes, with aboutToClose() as every QIODevice does.
    void close() override;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool waitForReadyRead(int msecs) override;

    qint32 baudRate() const { return speed; }
    bool setBaudRate(qint32 baudRate);
    // Drops what has arrived and not been read yet.
    void clearInput();
    bool flush();
    // The serial port behind a serial link (its error and descriptor); nullptr on the network.
    QSerialPort* serial() const { return serialPort; }
    int handle() const { return serialPort ? static_cast<int>(serialPort->handle()) : -1; }
    // What the RFC 2217 server agreed and reported; nullptr for any other link.
    const Rfc2217::Session* session() const { return telnet.get(); }

    // How long a network port may take to connect before the attempt is given up.
    static constexpr int connectTimeoutMs = 5000;
    // How long an RFC 2217 server may take to take the option (ser2net answers at once).
    static constexpr int negotiationTimeoutMs = 2000;

signals:
    // A network port is connected and, for RFC 2217, its settings are sent: open now.
    void connected();
    // A network port did not connect, or went away: the reason in the operator's words.
    void failed(const QString& reason);
    // The serial port's own errors, for the window to tell a lost line from a full buffer.
    void serialError(QSerialPort::SerialPortError error);
    // The server did not take the RFC 2217 option: the speed is ser2net's own.
    void settingsRefused(const QString& reason);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void onSocketConnected();
    void onSocketReadyRead();
    void onSocketBytesWritten(qint64 bytes);
    void onSocketError();
    void becomeOpen();
    void fail(const QString& reason);
    void dropSocket();
    // Protocol bytes (no data of the window's) on their way to the server.
    void sendProtocol(const std::string& bytes);

    Kind linkKind = Kind::Serial;
    QString linkName;
    NetworkAddress address;
    qint32 speed = 0;
    QSerialPort* serialPort = nullptr;
    QTcpSocket* socket = nullptr;
    QTimer* attemptTimer = nullptr;
    std::unique_ptr<Rfc2217::Session> telnet;
    // The data received from the network and not read yet.
    QByteArray inbox;
    // The window's bytes in what went to the socket: `wire` socket bytes carry `data` of its
    // bytes, so bytesWritten() counts only the window's bytes, as a serial port does.
    struct Segment {
        qint64 wire, data;
    };
    std::deque<Segment> segments;
    qint64 wireDone = 0; // bytes of the front segment the socket has written
};
