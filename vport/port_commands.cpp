#include "vport/port_commands.h"

#include "app/trace.h"

#include <fmt/format.h>

namespace {

// A "?;" this soon after a set of the program's refuses that set.
constexpr std::chrono::milliseconds refusalWindow{300};

// How long a read of each mnemonic is, its ";" included: a mnemonic with a selector (MD0;,
// RM5;, BP01;) is read with it, every other one alone (FA;). A command of another length is
// a set, and so are the few that act without a parameter.
struct ReadForm {
    const char* mnemonics;
    std::size_t length;
};
// clang-format off
constexpr ReadForm readForms[] = {
    // mnemonics                                                     length
    {"AG BC CF CT GT IS MD NA NB NL NR OS PA RA RG RL SH SM SQ RM KM ML PR", 4},
    {"BP CN CO",                                                     5},
    {"EX",                                                           7},
};
// clang-format on
constexpr const char* parameterlessSets = "SV AB BA ZI AM MA VM UP DN QI QR RC";

bool listed(const char* list, const std::string& mnemonic) {
    return std::string_view(list).find(mnemonic) != std::string_view::npos;
}

} // namespace

PortCommands::PortCommands(Host host) : host(std::move(host)) {}

bool PortCommands::wellFormed(const std::string& command) {
    if (command.size() < 3 || command.size() > maxCommandLength + 1)
        return false;
    if (command[0] < 'A' || command[0] > 'Z' || command[1] < 'A' || command[1] > 'Z')
        return false;
    for (std::size_t i = 2; i + 1 < command.size(); ++i) {
        const char c = command[i];
        // A keyer text may hold the CW punctuation.
        if (c < ' ' || c > '~')
            return false;
    }
    return true;
}

bool PortCommands::isRead(const std::string& command) {
    const std::string mnemonic = command.substr(0, 2);
    for (const ReadForm& form : readForms)
        if (listed(form.mnemonics, mnemonic))
            return command.size() == form.length;
    return command.size() == 3 && !listed(parameterlessSets, mnemonic);
}

void PortCommands::receive(std::string_view bytes) {
    buffer.append(bytes);
    for (std::size_t end; (end = buffer.find(';')) != std::string::npos;) {
        std::string command = buffer.substr(0, end + 1);
        buffer.erase(0, end + 1);
        // Line ends and blanks between commands are no part of them.
        command.erase(0, command.find_first_not_of(" \r\n\t"));
        if (!command.empty())
            commands.push_back(std::move(command));
    }
    if (buffer.size() > maxCommandLength) {
        Trace(fmt::format("virtual port: dropped {:d} bytes without ;\r\n", buffer.size()));
        buffer.clear();
        host.toProgram("?;");
    }
    next();
}

void PortCommands::next() {
    while (!busy && !commands.empty()) {
        if (host.lineHasRoom && !host.lineHasRoom()) {
            host.waitForRoom();
            break;
        }
        const std::string command = std::move(commands.front());
        commands.pop_front();
        handle(command);
    }
    if (!full() && host.roomForMore)
        host.roomForMore();
}

void PortCommands::reset() {
    ++generation;
    busy = false;
    commands.clear();
    buffer.clear();
    autoInformation = false;
    setSinceRead = false;
    lastSetAt.reset();
}

void PortCommands::handle(const std::string& command) {
    Trace(fmt::format("virtual port <- {:s}\r\n", command.substr(0, 80)));
    if (!wellFormed(command)) {
        Trace(fmt::format("virtual port: refused {:s}\r\n", command.substr(0, 80)));
        host.toProgram("?;");
        return;
    }
    // The program's own auto-information: Corvane's stays on for its own following of the radio.
    if (command == "AI;") {
        host.toProgram(autoInformation ? "AI1;" : "AI0;");
        return;
    }
    if (command == "AI0;" || command == "AI1;") {
        autoInformation = command == "AI1;";
        return;
    }
    // Any other AI command might switch off the window's own following of the radio.
    if (command.compare(0, 2, "AI") == 0) {
        Trace(fmt::format("virtual port: refused {:s}\r\n", command.substr(0, 80)));
        host.toProgram("?;");
        return;
    }
    if (isRead(command)) {
        if (!setSinceRead) {
            if (const std::optional<std::string> known = host.known(command)) {
                host.toProgram(*known);
                return;
            }
        }
        busy = true;
        const std::uint64_t asked = generation;
        host.ask(command, [this, asked](Answer answer) {
            if (asked != generation)
                return;
            busy = false;
            setSinceRead = false;
            // A read the radio refused or left unanswered gets its "?;".
            host.toProgram(answer ? *answer : std::string("?;"));
            next();
        });
        return;
    }
    if (!host.set(command)) {
        host.toProgram("?;");
        return;
    }
    setSinceRead = true;
    lastSetAt = std::chrono::steady_clock::now();
}

void PortCommands::radioReported(const std::string& message) {
    if (message == "?;") {
        // A refusal of the program's last set, when it has just gone out and no read of the
        // program's is with the radio (a refused read comes back through the reads).
        if (!busy && lastSetAt && std::chrono::steady_clock::now() - *lastSetAt < refusalWindow) {
            lastSetAt.reset();
            host.toProgram(message);
        }
        return;
    }
    // The meter answers are the window's own poll, no report of the radio's.
    if (!autoInformation || message.compare(0, 2, "SM") == 0 || message.compare(0, 2, "RM") == 0)
        return;
    host.toProgram(message);
}
