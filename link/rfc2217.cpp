#include "link/rfc2217.h"

namespace Rfc2217 {

namespace {
// The options this client keeps on: binary data both ways (a 0xFF byte is data, not a
// command, once doubled), no go-aheads, and the serial port's own control on its side. The
// server's echo stays off: the radio's line never echoes what Corvane sends.
bool weTake(unsigned char option) {
    return option == Session::binary || option == Session::suppressGoAhead || option == Session::comPort;
}
bool theyMay(unsigned char option) {
    return option == Session::binary || option == Session::suppressGoAhead;
}

std::string bigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string verbFor(unsigned char verb, unsigned char option) {
    return {static_cast<char>(Session::IAC), static_cast<char>(verb), static_cast<char>(option)};
}
} // namespace

std::string Session::start() {
    ours[comPort] = Side::Asking;
    return verbFor(WILL, comPort);
}

std::string Session::escape(std::string_view data) {
    std::string out;
    out.reserve(data.size());
    for (const char c : data) {
        out += c;
        if (static_cast<unsigned char>(c) == IAC)
            out += c;
    }
    return out;
}

std::string Session::command(unsigned char code, std::string_view value) {
    std::string out{static_cast<char>(IAC), static_cast<char>(SB), static_cast<char>(comPort),
                    static_cast<char>(code)};
    out += escape(value);
    out += static_cast<char>(IAC);
    out += static_cast<char>(SE);
    return out;
}

std::string Session::allSettings() const {
    return command(setBaud, bigEndian32(wanted.baudRate)) +
           command(setDataSize, std::string(1, static_cast<char>(wanted.dataSize))) +
           command(setParity, std::string(1, static_cast<char>(wanted.parity))) +
           command(setStopSize, std::string(1, static_cast<char>(wanted.stopSize))) +
           command(setControl, std::string(1, static_cast<char>(noFlowControl))) +
           command(setControl, std::string(1, static_cast<char>(wanted.dtr ? dtrOn : dtrOff))) +
           command(setControl, std::string(1, static_cast<char>(wanted.rts ? rtsOn : rtsOff)));
}

std::string Session::setBaudRate(std::uint32_t baudRate) {
    wanted.baudRate = baudRate;
    return agreed == Agreement::Accepted ? command(setBaud, bigEndian32(baudRate)) : std::string();
}

void Session::receive(std::string_view bytes, std::string& data, std::string& reply) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state) {
        case State::Data:
            if (byte == IAC)
                state = State::Iac;
            else
                data += c;
            break;
        case State::Iac:
            if (byte == IAC) {
                data += c;
                state = State::Data;
            } else if (byte >= WILL) {
                verb = byte;
                state = State::Option;
            } else if (byte == SB) {
                sub.clear();
                state = State::Sub;
            } else {
                // NOP, GA, data mark, break, ...: nothing a CAT line needs.
                state = State::Data;
            }
            break;
        case State::Option:
            onOption(verb, byte, reply);
            state = State::Data;
            break;
        case State::Sub:
            if (byte == IAC)
                state = State::SubIac;
            else if (sub.size() < 64) // a subnegotiation of ours is a few bytes; more is noise
                sub += c;
            break;
        case State::SubIac:
            if (byte == SE) {
                onSubnegotiation(reply);
                state = State::Data;
            } else {
                // IAC IAC is a 0xFF in the subnegotiation's value.
                if (byte == IAC && sub.size() < 64)
                    sub += c;
                state = State::Sub;
            }
            break;
        }
    }
}

// RFC 1143's rule against loops, in its simple form: a request is answered only when it
// changes the option's state; a request that confirms our own offer is not answered.
void Session::onOption(unsigned char request, unsigned char option, std::string& reply) {
    const bool forUs = request == DO || request == DONT;
    const bool on = request == DO || request == WILL;
    Side& side = forUs ? ours[option] : theirs[option];
    const bool allowed = forUs ? weTake(option) : theyMay(option);
    const unsigned char yes = forUs ? WILL : DO, no = forUs ? WONT : DONT;
    if (on && allowed) {
        if (side != Side::On && side != Side::Asking)
            reply += verbFor(yes, option);
        side = Side::On;
    } else {
        // Refused by us, or turned off (or refused) by them.
        if (side == Side::On || (on && side != Side::Off))
            reply += verbFor(no, option);
        side = Side::Off;
    }
    if (forUs && option == comPort) {
        const Agreement before = agreed;
        agreed = side == Side::On ? Agreement::Accepted : Agreement::Refused;
        if (agreed == Agreement::Accepted && before != Agreement::Accepted)
            reply += allSettings();
    }
}

void Session::onSubnegotiation(std::string&) {
    if (sub.size() < 3 || static_cast<unsigned char>(sub[0]) != comPort)
        return;
    const auto code = static_cast<unsigned char>(sub[1]);
    const std::string_view value = std::string_view(sub).substr(2);
    const auto first = static_cast<unsigned char>(value[0]);
    switch (code) {
    case serverOffset + setBaud:
        if (value.size() == 4) {
            std::uint32_t baud = 0;
            for (const char c : value)
                baud = baud << 8 | static_cast<unsigned char>(c);
            serverReported.baudRate = baud;
        }
        break;
    case serverOffset + setDataSize:
        serverReported.dataSize = first;
        break;
    case serverOffset + setParity:
        serverReported.parity = first;
        break;
    case serverOffset + setStopSize:
        serverReported.stopSize = first;
        break;
    case serverOffset + setControl:
        // The flow control answers (1 to 3); the modem line answers say nothing we keep.
        if (first >= 1 && first <= 3)
            serverReported.flowControl = first;
        break;
    default:
        // Line and modem state notifications, signatures: nothing the CAT line needs.
        break;
    }
}

} // namespace Rfc2217
