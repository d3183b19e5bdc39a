// libFuzzer target for the virtual FT-891 port's CAT: arbitrary bytes are what a program writes
// to the port, in pieces; between the pieces the radio answers the read it was asked, reports
// something of its own or refuses a set, the line fills and empties, or the program closes the
// port and another opens it. Every command must go on whole (a set as one command of the
// radio's, a read one at a time and never beside a set), everything the program is sent must
// be whole answers, a program must never get an answer meant for the one before it, and the
// commands must never stick: given room and answers, all of them are taken.
#include "vport/port_commands.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "vport_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

struct Radio {
    bool lineHasRoom = true;
    bool waitingForRoom = false;
    std::string pendingRead;
    std::function<void(PortCommands::Answer)> answer;
    std::string sent; // to the program since the last look
    bool knowsFrequency = false;
};

// One command of the radio's as the port hands it on: two capitals, printable parameters and
// one ";" at its end.
void CheckCommand(const std::string& command, const char* what) {
    if (!PortCommands::wellFormed(command) || command.find(';') != command.size() - 1)
        Fail(what, command);
}

// What the program is sent is whole answers: it ends at a ";" and holds only printable bytes.
void CheckSent(const std::string& bytes) {
    if (bytes.empty() || bytes.back() != ';')
        Fail("a partial answer to the program", bytes);
    for (const char c : bytes)
        if (c < ' ' || c > '~')
            Fail("a control character to the program", bytes);
}

PortCommands::Host HostFor(Radio& radio) {
    PortCommands::Host host;
    host.known = [&radio](const std::string& read) -> std::optional<std::string> {
        CheckCommand(read, "a known read that is no command");
        if (read == "ID;")
            return std::string("ID0650;");
        if (read == "FA;" && radio.knowsFrequency)
            return std::string("FA014074000;");
        return std::nullopt;
    };
    host.set = [&radio](const std::string& set) {
        CheckCommand(set, "a set that is no command");
        if (PortCommands::isRead(set))
            Fail("a read handed on as a set", set);
        if (!radio.pendingRead.empty())
            Fail("a set beside the program's read", set + " beside " + radio.pendingRead);
        if (set.compare(0, 2, "AI") == 0)
            Fail("the program's AI setting handed to the radio", set);
        // The window refuses what is the operator's alone.
        return set.compare(0, 2, "MX") != 0 && set.compare(0, 2, "PS") != 0;
    };
    host.ask = [&radio](const std::string& read, std::function<void(PortCommands::Answer)> done) {
        CheckCommand(read, "a read that is no command");
        if (!PortCommands::isRead(read))
            Fail("a set sent as a read", read);
        if (!radio.pendingRead.empty())
            Fail("a second read while one is with the radio", read);
        radio.pendingRead = read;
        radio.answer = std::move(done);
    };
    host.lineHasRoom = [&radio] { return radio.lineHasRoom; };
    host.waitForRoom = [&radio] { radio.waitingForRoom = true; };
    host.toProgram = [&radio](const std::string& bytes) {
        CheckSent(bytes);
        radio.sent += bytes;
    };
    return host;
}

// The radio answers the read with it: its answer, a refusal or silence.
void AnswerRead(Radio& radio, PortCommands& port, std::uint8_t how) {
    if (radio.pendingRead.empty())
        return;
    const std::string read = radio.pendingRead;
    auto done = std::move(radio.answer);
    radio.pendingRead.clear();
    radio.answer = nullptr;
    if (how % 3 == 0)
        done(read.substr(0, read.size() - 1) + "0;");
    else
        done(std::nullopt);
    (void)port;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Radio radio;
    PortCommands port(HostFor(radio));
    // Each piece: a control byte, then up to 15 bytes the program writes.
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t control = data[at++];
        const std::size_t n = std::min<std::size_t>(control & 0x0F, size - at);
        // The pseudo-terminal is not read while enough commands wait.
        if (!port.full())
            port.receive(std::string_view(reinterpret_cast<const char*>(data + at), n));
        at += n;
        switch (control >> 4) {
        case 0:
        case 1:
        case 2:
            AnswerRead(radio, port, control >> 4);
            break;
        case 3:
            radio.lineHasRoom = !radio.lineHasRoom;
            break;
        case 4:
            port.radioReported("?;");
            break;
        case 5:
            port.radioReported("FA007074000;");
            break;
        case 6:
            port.radioReported("SM0100;");
            break;
        case 7:
            radio.knowsFrequency = !radio.knowsFrequency;
            break;
        case 8: {
            // The program closes the port and another opens it: an answer still on its way to
            // the first goes to no one.
            port.reset();
            radio.sent.clear();
            AnswerRead(radio, port, 0);
            if (!radio.sent.empty())
                Fail("the program before's answer to a new program", radio.sent);
            break;
        }
        default:
            break;
        }
        if (radio.waitingForRoom && radio.lineHasRoom) {
            // The window's timer looks again.
            radio.waitingForRoom = false;
            port.next();
        }
    }
    // Given room and answers, every command waiting is taken.
    radio.lineHasRoom = true;
    for (int round = 0;
         round <= static_cast<int>(PortCommands::maxWaitingCommands) + 64 && port.waiting() > 0; ++round) {
        radio.waitingForRoom = false;
        port.next();
        AnswerRead(radio, port, 1);
    }
    if (port.waiting() > 0)
        Fail("commands that stick", std::to_string(port.waiting()));
    return 0;
}
