#pragma once

// The XML-RPC rig interface that fldigi, WSJT-X's "FLRig" radio (through Hamlib), Log4OM and
// web loggers speak to a rig-control server: a method call's body in, a response body out,
// with the sets it asks for as actions. One table of methods, one engine; QtCore only (its
// XML reader), no socket.

#include "net/rigctl.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace XmlRpc {

// One XML-RPC value. Structs are not taken: no method here has one.
struct Value {
    enum class Type { Int, Bool, Double, String, Array };
    Type type = Type::String;
    std::int64_t integer = 0; // Int, Bool
    double real = 0;          // Double
    std::string text;         // String
    std::vector<Value> items; // Array

    static Value Int(std::int64_t v);
    static Value Bool(bool v);
    static Value Double(double v);
    static Value String(std::string v);
    static Value Array(std::vector<Value> v);
    // A number from an int, double, boolean or a string of digits; nothing otherwise.
    std::optional<double> number() const;
};

struct Call {
    std::string method;
    std::vector<Value> params;
};

// A request body as a call; nothing (and `error` says why) for anything that is not one.
std::optional<Call> parseCall(const QByteArray& body, std::string& error);

// Response bodies.
std::string response(const Value& value);
std::string fault(int code, const std::string& message);
// The fault codes.
enum FaultCode : int {
    BadRequest = -32700,    // not XML, or not a method call
    UnknownMethod = -32601, // no such method
    BadParameters = -32602, // missing or unusable parameters
    NotKnown = 1,           // the radio has not reported the value yet
    Refused = 2,            // the radio's line is down, or the transmit settings refuse it
};

// What the server knows of the radio, from the radio's record. An empty value is one the radio
// has not reported (since the line opened or the radio was switched on): reading it is a fault.
struct RigState {
    std::optional<std::int64_t> frequencyA, frequencyB; // Hz
    std::optional<int> modeCode;                        // the radio's mode code, 1 to D
    std::optional<int> widthHertz;                      // 0: the mode has no width list
    std::optional<bool> split, transmitting;
    std::optional<int> sMeter;     // 0-255
    std::optional<int> powerMeter; // RM5, 0-255
    std::optional<int> swrMeter;   // RM6, 0-255
    std::optional<int> power;      // watts, 5-100
    std::optional<int> volume;     // AG, 0-255
    std::optional<int> rfGain;     // RG, 0-30
    std::optional<int> micGain;    // MG, 0-100
    std::optional<bool> notchOn;   // BP00
    std::optional<int> notchTens;  // BP01, tens of Hz
    std::optional<int> keyerWpm;   // KS
    bool lineOpen = true;          // sets can reach the radio
    bool cwTextAllowed = false;    // the operator lets programs' CW text replace keyer memory 5
};

// One connection's choice of VFO (rig.set_AB): the reads and sets without a VFO follow it.
struct Session {
    bool vfoB = false;
};

// A set for the radio: an action of the network's own kinds, or a CAT command as it stands.
// A Mode action without a mode chooses the width nearest its passband in the current mode.
struct Set {
    std::optional<Rigctl::Action> action;
    std::string command;
    // The command sets one thing alone: a newer one of its kind replaces it while it waits for
    // the line, as the network's sets do. The others go out in turn, all of them.
    bool replaceable = false;
};

struct Outcome {
    std::string body;
    std::vector<Set> sets;
    bool isFault = false;
    // rig.cat_string: a command whose answer the radio gives; the body is filled in when it
    // comes (or a fault when it does not).
    std::string catRead;
};

// One HTTP request taken off the front of what a client sent.
struct HttpRequest {
    enum class Kind {
        Incomplete, // not all of it has come yet
        Refused,    // answered with `status` and `text`
        Call,       // a POST to /RPC2 (or /) with its `body`
    };
    Kind kind = Kind::Incomplete;
    int status = 0;
    std::string text;
    QByteArray body;
    // The connection closes after the answer: the client asked for it, or the request cannot
    // be read past.
    bool close = false;
    // The client's own choice, once its request line was read: it closes after each answer
    // (HTTP/1.0, "Connection: close").
    std::optional<bool> oneShot;
};

inline constexpr int maxHeaderBytes = 8 * 1024;
inline constexpr int maxBodyBytes = 64 * 1024;

// Takes the first whole request off `buffer`; what follows it stays for the next. A header
// over 8 KiB, a body over 64 KiB or one without its Content-Length, or anything that is not
// HTTP/1.x is refused, and the connection closes.
HttpRequest takeHttpRequest(QByteArray& buffer);

// The server's version string (main.get_version).
inline constexpr const char* version = "Corvane 0.1";

// Answers one call. Never throws.
Outcome respond(const Call& call, const RigState& state, Session& session);
// The whole request body; a body that is no call is answered with a fault.
Outcome respond(const QByteArray& body, const RigState& state, Session& session);

// The method names, in table order.
std::vector<std::string> methodNames();
// The mode names as this program shows them, in the radio's code order.
std::vector<std::string> modeNames();

// A CAT command of rig.cat_string, checked: one command of the radio's set, a read or a set
// with its digits; nothing (and `why`) for anything else. `isRead` tells which it is.
std::optional<std::string> checkedCatCommand(const std::string& text, bool& isRead, std::string& why);

} // namespace XmlRpc
