#pragma once

// The CAT a program writes to the virtual FT-891 port, without the pseudo-terminal: its bytes
// are cut into commands at ";" and each is taken in turn. The program's own auto-information
// setting is kept here, reads the window knows are answered at once, other reads go to the
// radio one at a time and its answer comes back, and sets go to the radio as they stand.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class PortCommands {
public:
    // The radio's answer to a read, or nothing when it refused the read or did not answer it.
    using Answer = std::optional<std::string>;

    struct Host {
        // The answer to a read the window knows from the radio's record; nothing otherwise.
        std::function<std::optional<std::string>(const std::string& read)> known;
        // A set for the radio; false when it is refused (the program gets "?;").
        std::function<bool(const std::string& set)> set;
        // A read for the radio; `done` gets its answer, later.
        std::function<void(const std::string& read, std::function<void(Answer)> done)> ask;
        // Whether the radio's line takes another command now. A program that writes faster than
        // the line carries waits, as on a slow serial line, and never fills the window's outbox.
        std::function<bool()> lineHasRoom;
        // The line had no room: next() is to be called again in a moment.
        std::function<void()> waitForRoom;
        // Fewer commands wait than `maxWaitingCommands`: the program's bytes may be read on.
        std::function<void()> roomForMore;
        // Bytes for the program.
        std::function<void(const std::string& bytes)> toProgram;
    };

    // A command longer than this (without its ";") is no command of the radio's.
    static constexpr std::size_t maxCommandLength = 64;
    // The program's commands read and not yet handled; beyond this it is not read on.
    static constexpr std::size_t maxWaitingCommands = 16;

    explicit PortCommands(Host host);

    // What the program wrote, in whatever pieces it arrives.
    void receive(std::string_view bytes);
    // Takes the waiting commands in turn, as far as the line and the radio's answers let it.
    void next();
    bool full() const { return commands.size() >= maxWaitingCommands; }
    std::size_t waiting() const { return commands.size(); }
    // The program closed the port: nothing of it is kept, and answers to its reads still on
    // their way go to no one.
    void reset();
    // Every message from the radio: with auto-information on for the program, the radio's
    // reports go to it as well; a "?;" just after its set refuses that set.
    void radioReported(const std::string& message);

    // A read of the radio's (FA;, MD0;, EX0101;) rather than a set.
    static bool isRead(const std::string& command);
    // Two capitals, printable parameters and the ";", no longer than a command of the radio's.
    static bool wellFormed(const std::string& command);

private:
    void handle(const std::string& command);

    Host host;
    std::string buffer;
    std::deque<std::string> commands;
    // A read of the program's is with the radio: the program's next command waits for it.
    bool busy = false;
    // The program's AI setting: whether the radio's reports go to it.
    bool autoInformation = false;
    // The program's set since the radio last answered one of its reads: its reads go to the
    // radio, behind the set, until then.
    bool setSinceRead = false;
    // A set of the program's just went out: a "?;" from the radio now refuses it.
    std::optional<std::chrono::steady_clock::time_point> lastSetAt;
    std::uint64_t generation = 0; // a new program on the port does not get the old one's answers
};
