/*
 * Runs an XML-RPC server over HTTP/1.1 for rig-control programs. It also keeps the one transmitter
 * key the programs share, under a time limit. Bytes from each socket gather in its Client's
 * buffer. serve() cuts whole requests off that buffer through takeRequest(), and answerCall() has
 * XmlRpc::respond answer each one against a fresh state() snapshot. Sets then go to the sink in
 * order, and reply() writes the HTTP answer. A call that needs the radio's own answer parks its
 * client until the Reader's callback replies. Any reply may drop and delete its client, so code
 * that runs after one looks the client up again by id.
 */
#include "net/xmlrpc_server.h"

#include "net/net_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <fmt/format.h>

#include <algorithm>

namespace {

// Gives the reason phrase for each status this server sends, and "Error" for any other. The same
// text names the cause when a refused request's reply closes the connection.
const char* reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    default:
        return "Error";
    }
}

} // namespace

// The TCP server and both timers are children of this object, so Qt deletes them with it.
XmlRpcServer::XmlRpcServer(StateSource state, SetSink sink, Reader reader, QObject* parent)
    : QObject(parent), state(std::move(state)), sink(std::move(sink)), reader(std::move(reader)),
      server(new QTcpServer(this)), transmitLimit(new QTimer(this)), lineWait(new QTimer(this)) {
    connect(server, &QTcpServer::newConnection, this, &XmlRpcServer::acceptConnections);
    lineWait->setSingleShot(true);
    lineWait->setInterval(10);
    // The ids are copied first because serve() can drop clients and so erase from the vector being
    // walked. Each id is looked up again, so a client dropped while an earlier one was served is
    // skipped. Every client is served, and one with no whole request returns at once.
    connect(lineWait, &QTimer::timeout, this, [this] {
        std::vector<quint64> ids;
        for (const auto& client : clients)
            ids.push_back(client->id);
        for (const quint64 id : ids)
            if (Client* client = find(id))
                serve(client);
    });
    // A precise timer makes the limit fire close to its set time, rather than within the few
    // percent a coarse Qt timer allows.
    transmitLimit->setSingleShot(true);
    transmitLimit->setTimerType(Qt::PreciseTimer);
    connect(transmitLimit, &QTimer::timeout, this, &XmlRpcServer::onTransmitLimit);
}

// Each socket is disconnected from this object so its disconnected signal cannot reach drop() on a
// server being destroyed.
XmlRpcServer::~XmlRpcServer() {
    if (keyed)
        releasePtt("the program closes");
    for (auto& client : clients)
        client->socket->disconnect(this);
}

// close() runs first, so listening again drops the old clients and releases any key. When listen
// fails, errorString() and portInUse() say why.
bool XmlRpcServer::listen(quint16 port, bool allInterfaces) {
    close();
    return server->listen(allInterfaces ? QHostAddress::Any : QHostAddress::LocalHost, port);
}

// Each drop() erases the front entry, so the loop ends. A key still held by a one-shot client that
// has gone is released after the loop.
void XmlRpcServer::close() {
    server->close();
    while (!clients.empty())
        drop(clients.front().get(), "the server stops");
    if (keyed)
        releasePtt("the server stops");
}

bool XmlRpcServer::isListening() const {
    return server->isListening();
}

quint16 XmlRpcServer::port() const {
    return server->serverPort();
}

// listen() binds either Any or LocalHost, so any other bound address here means Any.
bool XmlRpcServer::listensOnAllInterfaces() const {
    return server->isListening() && server->serverAddress() != QHostAddress::LocalHost;
}

QString XmlRpcServer::errorString() const {
    return server->errorString();
}

bool XmlRpcServer::portInUse() const {
    return server->serverError() == QAbstractSocket::AddressInUseError;
}

// A negative limit is clamped to 0, which means no limit. While keyed, the timer restarts with
// what is left of the new limit, counted from the key-up. With 60000 ms set after 45000 ms keyed,
// it fires in 15000 ms. A limit already used up fires at once.
void XmlRpcServer::setTransmitLimitMs(int ms) {
    limitMs = std::max(ms, 0);
    if (!keyed)
        return;
    if (limitMs == 0)
        transmitLimit->stop();
    else
        transmitLimit->start(static_cast<int>(std::max<qint64>(limitMs - keyedFor.elapsed(), 0)));
}

// Taking the permission away while keyed unkeys at once; giving it keys nothing.
void XmlRpcServer::setKeyingAllowed(bool allowed) {
    keyingOn = allowed;
    if (keyed && !allowed)
        releasePtt("programs may no longer key the transmitter");
}

// A timeout queued just before an unkey finds keyed false and does nothing.
void XmlRpcServer::onTransmitLimit() {
    if (!keyed)
        return;
    releasePtt("the transmit time limit ran out");
    emit transmitLimitReached();
}

// Returns null once the client has been dropped, which is how callers find out that a reply closed
// it.
XmlRpcServer::Client* XmlRpcServer::find(quint64 id) {
    const auto it = std::find_if(clients.begin(), clients.end(),
                                 [id](const std::unique_ptr<Client>& c) { return c->id == id; });
    return it == clients.end() ? nullptr : it->get();
}

XmlRpcServer::Client* XmlRpcServer::find(const QTcpSocket* socket) {
    const auto it = std::find_if(clients.begin(), clients.end(),
                                 [socket](const std::unique_ptr<Client>& c) { return c->socket == socket; });
    return it == clients.end() ? nullptr : it->get();
}

// Takes every pending connection in turn. Without an admit function, only loopback peers are let
// in. Refused sockets are aborted and deleted later and never become clients, including the 17th
// while 16 are connected.
void XmlRpcServer::acceptConnections() {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        if (admitted ? !admitted(peer) : !peer.isLoopback()) {
            qCInfo(corvaneNet) << "XML-RPC: refused a client from" << peer.toString()
                               << ": not an allowed address";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (static_cast<int>(clients.size()) >= maxClients) {
            qCInfo(corvaneNet) << "XML-RPC: refused a client: already" << maxClients << "clients";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Read in bounded batches: a flooding client leaves the panel its turn.
        socket->setReadBufferSize(NetServer::readBatchBytes);
        auto client = std::make_unique<Client>();
        client->socket = socket;
        // Ids start at 1 and are never given out twice, so a stale id can never match a newer
        // client.
        client->id = nextId++;
        clients.push_back(std::move(client));
        // The lambdas capture the socket rather than the Client, and look the Client up each time,
        // since it may have been dropped by then.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (Client* c = find(socket)) {
                c->buffer += socket->readAll();
                serve(c);
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (Client* c = find(socket))
                drop(c, "disconnected");
        });
    }
}

// Takes requests one by one until no whole request is buffered, the client waits on a radio read,
// or the client is dropped. When the line is full and bytes are waiting, lineWait retries 10 ms
// later, so a pipelining client cannot push sets past the outbox.
void XmlRpcServer::serve(Client* client) {
    const quint64 id = client->id;
    while (!client->waiting) {
        if (lineHasRoom && !lineHasRoom() && !client->buffer.isEmpty()) {
            lineWait->start();
            return;
        }
        if (!takeRequest(client))
            return;
        client = find(id);
        if (!client)
            return;
    }
}

bool XmlRpcServer::takeRequest(Client* client) {
    // A reply that closes the connection deletes the client: what follows asks by its id.
    const quint64 id = client->id;
    const XmlRpc::HttpRequest request = XmlRpc::takeHttpRequest(client->buffer);
    if (request.kind == XmlRpc::HttpRequest::Kind::Incomplete)
        return false;
    // Refusals after the request line carry oneShot too, so drop() judges the key by the client's
    // latest request.
    if (request.oneShot)
        client->oneShot = *request.oneShot;
    if (request.kind == XmlRpc::HttpRequest::Kind::Refused)
        reply(client, request.status, request.text, request.close);
    else
        answerCall(client, request.body, request.close);
    return find(id) != nullptr;
}

// If the outcome needs a radio read, nothing is replied yet. waiting stops serve() from taking the
// next request until the callback replies. The QPointer guard ignores a callback that arrives
// after the server is gone, and the id lookup ignores one whose client is gone. After the reply,
// serve() resumes on any pipelined requests. Sets in a read's outcome are not applied.
void XmlRpcServer::answerCall(Client* client, const QByteArray& body, bool close) {
    XmlRpc::Outcome outcome = XmlRpc::respond(body, state(), client->session);
    if (outcome.isFault)
        qCDebug(corvaneNet) << "XML-RPC fault:" << QByteArray::fromStdString(outcome.body).left(200);
    if (!outcome.catRead.empty()) {
        // The radio's own answer: the client's next request waits for it.
        client->waiting = true;
        const quint64 id = client->id;
        reader(outcome.catRead, [this, id, close,
                                 guard = QPointer<XmlRpcServer>(this)](std::optional<std::string> answer) {
            if (!guard)
                return;
            Client* c = find(id);
            if (!c)
                return;
            c->waiting = false;
            reply(c, 200,
                  answer
                      ? XmlRpc::response(XmlRpc::Value::String(*answer))
                      : XmlRpc::fault(XmlRpc::Refused, "rig.cat_string: the radio did not answer the read"),
                  close);
            if ((c = find(id)))
                serve(c);
        });
        return;
    }
    // applySets() may swap the body for a fault. The fault still goes out with status 200, the
    // status a successful reply is sent with.
    applySets(client, outcome, outcome.body);
    reply(client, 200, outcome.body, close);
}

// Sends each set to the sink in order. A key-up while keying is forbidden is skipped and turns the
// whole answer into a fault, while the sets around it still go out. Unkeys always pass.
void XmlRpcServer::applySets(Client* client, const XmlRpc::Outcome& outcome, std::string& body) {
    for (const XmlRpc::Set& set : outcome.sets) {
        if (set.action && set.action->kind == Rigctl::Action::Kind::Ptt) {
            if (set.action->on && !keyingOn) {
                body =
                    XmlRpc::fault(XmlRpc::Refused, "programs may not key the transmitter (Network settings)");
                continue;
            }
            takePtt(client, set.action->on);
        }
        sink(set);
    }
}

// The last client to key holds PTT; an unkey from anyone releases it. The time limit runs from
// the key-up.
void XmlRpcServer::takePtt(Client* client, bool on) {
    // Clearing every holder first leaves at most one. keyedFor and the timer start only on the
    // change to keyed, so a second key from another client keeps the first key-up's time.
    for (auto& c : clients)
        c->holdsPtt = false;
    client->holdsPtt = on;
    if (!on) {
        keyed = false;
        transmitLimit->stop();
    } else if (!keyed) {
        keyed = true;
        keyedFor.start();
        if (limitMs > 0)
            transmitLimit->start(limitMs);
    }
}

// Sends an unkey with an empty command to the sink, whoever keyed, and clears every holder.
void XmlRpcServer::releasePtt(const char* reason) {
    keyed = false;
    for (auto& c : clients)
        c->holdsPtt = false;
    transmitLimit->stop();
    qCInfo(corvaneNet) << "XML-RPC: PTT released:" << reason;
    Rigctl::Action release;
    release.kind = Rigctl::Action::Kind::Ptt;
    release.on = false;
    sink({release, {}});
    emit pttReleased();
}

// Content-Length is the body's byte count. Only status 200 is labelled text/xml; refusals are
// plain text. A closing reply drops the client gracefully, so the written bytes go out before the
// socket closes. A client whose unsent output passes NetServer::maxUnreadBytes is dropped.
void XmlRpcServer::reply(Client* client, int status, const std::string& body, bool close) {
    const std::string head =
        fmt::format("HTTP/1.1 {:d} {}\r\nServer: Corvane\r\nContent-Type: {}\r\nContent-Length: {:d}\r\n"
                    "Connection: {}\r\n\r\n",
                    status, reasonOf(status), status == 200 ? "text/xml" : "text/plain", body.size(),
                    close ? "close" : "keep-alive");
    QTcpSocket* socket = client->socket;
    socket->write(head.data(), static_cast<qint64>(head.size()));
    socket->write(body.data(), static_cast<qint64>(body.size()));
    if (close)
        return drop(client, status == 200 ? "done" : reasonOf(status), true);
    if (socket->bytesToWrite() > NetServer::maxUnreadBytes)
        drop(client, "does not read its answers");
}

// A pointer not in the list is ignored, so a second drop of the same client does nothing. gone
// keeps the Client alive until this returns. A graceful close deletes the socket once it
// disconnects; otherwise abort() discards any unsent output.
void XmlRpcServer::drop(Client* client, const char* reason, bool graceful) {
    const auto it = std::find_if(clients.begin(), clients.end(),
                                 [client](const std::unique_ptr<Client>& c) { return c.get() == client; });
    if (it == clients.end())
        return;
    std::unique_ptr<Client> gone = std::move(*it);
    clients.erase(it);
    qCDebug(corvaneNet) << "XML-RPC client closed:" << reason;
    // A client that keeps its connection and goes away leaves no key behind; one that closes
    // after each call keys and unkeys over separate connections.
    if (gone->holdsPtt && !gone->oneShot)
        releasePtt(reason);
    QTcpSocket* socket = gone->socket;
    socket->disconnect(this);
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        return;
    }
    socket->abort();
    socket->deleteLater();
}
