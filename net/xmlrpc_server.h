#pragma once

// The XML-RPC rig server: HTTP/1.1 POST to /RPC2 over TCP, on the GUI thread's event loop.
// Reads answer from the radio's record; sets go to the window. A body of more than 64 KiB,
// or a request that is not HTTP, closes its connection; a body that is not an XML-RPC call
// is answered with a fault.

#include "net/xmlrpc.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

class XmlRpcServer : public QObject {
    Q_OBJECT
public:
    using StateSource = std::function<XmlRpc::RigState()>;
    using SetSink = std::function<void(const XmlRpc::Set&)>;
    // Sends a read to the radio; `done` gets the radio's answer, or nothing when it refused the
    // read or did not answer. `done` may run after the client has gone.
    using Reader =
        std::function<void(const std::string& read, std::function<void(std::optional<std::string>)> done)>;

    static constexpr quint16 defaultPort = 12345;
    static constexpr int maxClients = 16;

    XmlRpcServer(StateSource state, SetSink sink, Reader reader, QObject* parent = nullptr);
    // A client still holding PTT does not leave the radio transmitting.
    ~XmlRpcServer() override;

    bool listen(quint16 port, bool allInterfaces);
    void close();
    bool isListening() const;
    quint16 port() const;
    bool listensOnAllInterfaces() const;
    QString errorString() const;
    bool portInUse() const;
    int clientCount() const { return static_cast<int>(clients.size()); }

    // The transmit settings the rigctld server keeps too: how long the programs may keep the
    // transmitter keyed (0: no limit), and whether they may key it at all.
    void setTransmitLimitMs(int ms);
    void setKeyingAllowed(bool allowed);
    // Whether the radio's line takes another set now: a client's next request waits until it
    // does, so that a client pipelining calls never fills the window's outbox.
    void setLineHasRoom(std::function<bool()> hasRoom) { lineHasRoom = std::move(hasRoom); }
    // Which programs may connect, by their address; without it only this computer's.
    void setAdmits(std::function<bool(const QHostAddress&)> admits) { admitted = std::move(admits); }

signals:
    void pttReleased();
    void transmitLimitReached();

private:
    struct Client {
        QTcpSocket* socket = nullptr;
        XmlRpc::Session session;
        QByteArray buffer;
        bool holdsPtt = false;
        // A request waits for the radio's answer (rig.cat_string): the next waits behind it.
        bool waiting = false;
        // The client closes after each answer (HTTP/1.0, "Connection: close"): its key-up
        // outlives the connection, as the next request comes on a new one.
        bool oneShot = false;
        quint64 id = 0;
    };

    void acceptConnections();
    void serve(Client* client);
    // One whole request off the client's buffer; false when it is not complete yet, or the
    // client was dropped.
    bool takeRequest(Client* client);
    void answerCall(Client* client, const QByteArray& body, bool close);
    void reply(Client* client, int status, const std::string& body, bool close);
    void applySets(Client* client, const XmlRpc::Outcome& outcome, std::string& body);
    void takePtt(Client* client, bool on);
    void releasePtt(const char* reason);
    void onTransmitLimit();
    void drop(Client* client, const char* reason, bool graceful = false);
    Client* find(quint64 id);
    Client* find(const QTcpSocket* socket);

    StateSource state;
    SetSink sink;
    Reader reader;
    QTcpServer* server = nullptr;
    std::vector<std::unique_ptr<Client>> clients;
    quint64 nextId = 1;
    // The transmitter is keyed for a client (maybe one that has gone after a one-shot request).
    bool keyed = false;
    QTimer* transmitLimit = nullptr;
    QElapsedTimer keyedFor;
    int limitMs = 10 * 60 * 1000;
    bool keyingOn = true;
    std::function<bool()> lineHasRoom;
    std::function<bool(const QHostAddress&)> admitted;
    // Serves the clients that waited for room on the line.
    QTimer* lineWait = nullptr;
};
