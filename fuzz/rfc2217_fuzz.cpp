// libFuzzer target for the telnet serial-port negotiation (RFC 2217) with a ser2net that may
// send anything: arbitrary bytes, cut in arbitrary pieces, are what the server sends. The data
// handed on must be the server's bytes with the telnet commands taken out, never more than it
// sent, and everything the session answers must be well-formed telnet.
#include "link/rfc2217.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "rfc2217_fuzz: %s\n", what);
    std::abort();
}

constexpr unsigned char iac = 255;

constexpr unsigned char se = 240, sb = 250, will = 251, dont = 254;

// What the session sends is well-formed telnet: every IAC opens a command that is complete (a
// verb and its option, a subnegotiation up to its IAC SE) or is a doubled data byte.
void CheckTelnet(const std::string& sent) {
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (static_cast<unsigned char>(sent[i]) != iac)
            continue;
        if (++i >= sent.size())
            Fail("a lone IAC at the end of what the session sends");
        const auto command = static_cast<unsigned char>(sent[i]);
        if (command >= will && command <= dont) {
            if (++i >= sent.size())
                Fail("an option verb without its option");
        } else if (command == sb) {
            // Up to its IAC SE; a data 0xFF inside is doubled.
            for (++i;; ++i) {
                if (i + 1 >= sent.size())
                    Fail("a subnegotiation without its IAC SE");
                if (static_cast<unsigned char>(sent[i]) != iac)
                    continue;
                const auto next = static_cast<unsigned char>(sent[++i]);
                if (next == se)
                    break;
                if (next != iac)
                    Fail("a command inside a subnegotiation");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Rfc2217::PortSettings settings;
    settings.baudRate = 4800u * (1u + data[0] % 8);
    Rfc2217::Session session(settings);
    std::string sent = session.start();
    CheckTelnet(sent);
    // The first byte sets the piece size, as the network cuts what comes.
    const std::size_t piece = 1 + data[0] % 16;
    std::size_t received = 0, handedOn = 0;
    for (std::size_t at = 1; at < size; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        std::string bytes(reinterpret_cast<const char*>(data + at), n);
        std::string out, reply;
        session.receive(bytes, out, reply);
        received += n;
        handedOn += out.size();
        if (handedOn > received)
            Fail("more data handed on than received");
        CheckTelnet(reply);
    }
    CheckTelnet(session.setBaudRate(38400));
    const std::string escaped =
        Rfc2217::Session::escape(std::string(reinterpret_cast<const char*>(data), size));
    CheckTelnet(escaped);
    return 0;
}
