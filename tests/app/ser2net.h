#pragma once

// Debian's ser2net in front of a pseudo-terminal: the radio's serial port served on a free
// TCP port of 127.0.0.1, as raw TCP or as telnet with RFC 2217, with the configuration the
// README gives for the radio's computer (nodelay and sendon ";": each answer goes out whole and
// at once). The test starts, stops, pauses and resumes it.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <string>

class Ser2net {
public:
    enum class Kind { RawTcp, Rfc2217 };

    // `speed`: what ser2net sets on the device when it opens it.
    Ser2net(Kind kind, const std::string& device, int speed = 9600) : kind(kind) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        QFile config(folder.path() + "/ser2net.yaml");
        config.open(QIODevice::WriteOnly);
        config.write(QString("%YAML 1.1\n---\n"
                             "connection: &ft891\n"
                             "  accepter: %1tcp(nodelay),127.0.0.1,%2\n"
                             "  connector: serialdev,%3,%4n81,local\n"
                             "  options:\n"
                             "    kickolduser: true\n"
                             "    sendon: \";\"\n")
                         .arg(kind == Kind::Rfc2217 ? "telnet(rfc2217)," : "")
                         .arg(port)
                         .arg(QString::fromStdString(device))
                         .arg(speed)
                         .toUtf8());
    }
    ~Ser2net() { stop(); }

    // What Corvane is told to open.
    QString portName() const {
        return QString("%1://127.0.0.1:%2").arg(kind == Kind::Rfc2217 ? "rfc2217" : "tcp").arg(port);
    }
    QString place() const { return QString("127.0.0.1:%1").arg(port); }
    int tcpPort() const { return port; }

    // In the foreground (-n), its log to its output (-d), no pid file; true once it listens.
    bool start() {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("ser2net", {"-n", "-d", "-c", folder.path() + "/ser2net.yaml"});
        if (!process.waitForStarted(5000))
            return false;
        for (int i = 0; i < 1500 && process.state() == QProcess::Running; ++i) {
            if (listening())
                return true;
            process.waitForReadyRead(10);
        }
        return false;
    }
    void stop() {
        if (process.state() == QProcess::NotRunning)
            return;
        resume();
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    // A stalled line: ser2net (and the connection it serves) stops dead, without a word.
    void pause() { ::kill(static_cast<pid_t>(process.processId()), SIGSTOP); }
    void resume() {
        if (process.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
    }
    QByteArray log() { return process.readAll(); }

private:
    // Whether 127.0.0.1:port is in the LISTEN state (0A) in the kernel's table.
    bool listening() const {
        QFile table("/proc/net/tcp");
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QByteArray local = QString("0100007F:%1").arg(port, 4, 16, QChar('0')).toUpper().toLatin1();
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 3 && fields[1] == local && fields[3] == "0A")
                return true;
        }
        return false;
    }

    Kind kind;
    int port = 0;
    QTemporaryDir folder;
    QProcess process;
};
