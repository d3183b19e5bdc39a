// libFuzzer target for the XML-RPC server's requests: arbitrary bytes are what a program sends
// on one connection, cut in pieces as the network delivers them. Each whole request is read as
// HTTP and its body answered as a method call against a radio whose state the first byte
// chooses. Every answer must be well-formed XML a client can read, every set one command of the
// radio's or an action within the radio's range, and the reader must never hold more than one
// request's worth of bytes or stop taking them.
#include "net/xmlrpc.h"
#include "tests/net/known_radio.h"

#include "cat/radio_facts.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "xmlrpc_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

XmlRpc::RigState RadioFrom(std::uint8_t choice) {
    XmlRpc::RigState state = choice & 4 ? KnownRadio() : XmlRpc::RigState{};
    state.lineOpen = choice & 1;
    state.cwTextAllowed = choice & 2;
    if (choice & 4) {
        state.modeCode = 1 + (choice >> 4) % 14;
        state.split = (choice & 8) != 0;
    }
    return state;
}

// The answer is a methodResponse a client's XML reader takes: a fault or one parameter.
void CheckBody(const XmlRpc::Outcome& outcome, const std::string& request) {
    QXmlStreamReader xml(QByteArray::fromStdString(outcome.body));
    bool root = false, fault = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!root && xml.name() != QLatin1String("methodResponse"))
            Fail("an answer that is no methodResponse", request);
        root = true;
        fault = fault || xml.name() == QLatin1String("fault");
    }
    if (xml.hasError())
        Fail(("an answer that is not well-formed XML (" + xml.errorString().toStdString() + ")").c_str(),
             request);
    if (!root || fault != outcome.isFault)
        Fail("an answer whose fault does not say it is one", request);
}

// One command of the radio's: two capitals, printable parameters, one ";" at its end.
void CheckCommand(const std::string& command, const std::string& request) {
    if (command.size() < 3 || command.back() != ';' || command.find(';') != command.size() - 1)
        Fail("a set that is not one command", request);
    if (command[0] < 'A' || command[0] > 'Z' || command[1] < 'A' || command[1] > 'Z')
        Fail("a set without its mnemonic", request);
    for (const char c : command)
        if (c < ' ' || c > '~')
            Fail("a set with a control character", request);
}

void CheckSets(const XmlRpc::Outcome& outcome, const XmlRpc::RigState& state, const std::string& request) {
    if (outcome.isFault && !outcome.sets.empty())
        Fail("a fault that still sets", request);
    if (!state.lineOpen && !outcome.sets.empty())
        Fail("a set while the radio's line is down", request);
    for (const XmlRpc::Set& set : outcome.sets) {
        if (!set.action) {
            CheckCommand(set.command, request);
            continue;
        }
        using Kind = Rigctl::Action::Kind;
        const Rigctl::Action& action = *set.action;
        if (action.kind == Kind::Frequency && (action.hertz < Yaesu::Commands::FT891::lowestFrequency ||
                                               action.hertz > Yaesu::Commands::FT891::highestFrequency))
            Fail("a frequency out of the radio's range", request);
        if (action.kind == Kind::Level && !(action.value >= 0 && action.value <= 1000))
            Fail("a level out of range", request);
    }
    if (!outcome.catRead.empty()) {
        CheckCommand(outcome.catRead, request);
        if (!outcome.sets.empty())
            Fail("a read of the radio's with sets beside it", request);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const XmlRpc::RigState state = RadioFrom(data[0]);
    // The second byte sets the piece size, as the network cuts what comes: 0 all at once.
    const std::size_t piece = data[1] == 0 ? size : data[1];
    XmlRpc::Session session;
    QByteArray buffer;
    for (std::size_t at = 2; at < size; at += piece) {
        buffer.append(reinterpret_cast<const char*>(data + at), static_cast<int>(std::min(piece, size - at)));
        for (;;) {
            const int before = buffer.size();
            const XmlRpc::HttpRequest request = XmlRpc::takeHttpRequest(buffer);
            const std::string seen = buffer.left(200).toStdString();
            if (request.kind == XmlRpc::HttpRequest::Kind::Incomplete) {
                if (buffer.size() > XmlRpc::maxHeaderBytes + 4 + XmlRpc::maxBodyBytes)
                    Fail("more held than one request", seen);
                break;
            }
            if (request.kind == XmlRpc::HttpRequest::Kind::Refused) {
                if (request.status < 400 || request.status > 499 || request.text.empty())
                    Fail("a refusal without its 4xx status and text", seen);
                if (request.close)
                    return 0;
                if (buffer.size() >= before)
                    Fail("a refusal that takes nothing off and keeps the connection", seen);
                continue;
            }
            if (request.body.size() > XmlRpc::maxBodyBytes)
                Fail("a body over its limit", seen);
            const XmlRpc::Outcome outcome = XmlRpc::respond(request.body, state, session);
            const std::string call = request.body.left(300).toStdString();
            // A read of the radio's own is answered when the radio answers it.
            if (outcome.catRead.empty())
                CheckBody(outcome, call);
            CheckSets(outcome, state, call);
            if (request.close)
                return 0;
        }
    }
    return 0;
}
