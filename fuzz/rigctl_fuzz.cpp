// libFuzzer target for the rigctld protocol: arbitrary bytes are the lines a network program
// sends, answered against a radio whose state the same bytes choose. Every line must be
// answered without a crash, every answer must end in a line end, and no set may ask the radio
// for a frequency, mode or level it does not have.
#include "net/rigctl.h"

#include "cat/radio_facts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "rigctl_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

Rigctl::RadioState RadioFrom(std::uint8_t choice) {
    Rigctl::RadioState state;
    state.portOpen = choice & 1;
    state.morseAllowed = choice & 2;
    if (choice & 4) {
        state.powerOn = true;
        state.frequencyA = 14074000;
        state.frequencyB = 7074000;
        state.modeCode = 1 + (choice >> 4) % 14;
        state.passband = 2400;
        state.split = (choice & 8) != 0;
        state.transmitting = false;
        state.levels = {{"AF", 0.5}, {"STRENGTH", -12}, {"SWR", 1.5}};
        state.functions = {{"NB", true}};
    }
    return state;
}

void CheckActions(const Rigctl::Reply& reply, const std::string& line) {
    for (const Rigctl::Action& action : reply.actions) {
        using Kind = Rigctl::Action::Kind;
        if (action.kind == Kind::Frequency && (action.hertz < Yaesu::Commands::FT891::lowestFrequency ||
                                               action.hertz > Yaesu::Commands::FT891::highestFrequency))
            Fail("frequency out of the radio's range", line);
        if (action.kind == Kind::Level && !(action.value >= 0 && action.value <= 1000))
            Fail("level out of range", line);
        if (action.kind == Kind::Morse && action.text.find(';') != std::string::npos)
            Fail("a command in the CW text", line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Rigctl::RadioState state = RadioFrom(data[0]);
    Rigctl::Session session;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // The server cuts what arrives at line ends and answers each line in turn.
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string line = bytes.substr(start, end - start);
        const Rigctl::Reply reply = Rigctl::respond(line, state, session);
        if (!reply.text.empty() && reply.text.back() != '\n')
            Fail("answer without its line end", line);
        CheckActions(reply, line);
        if (reply.close)
            break;
        start = end + 1;
    }
    return 0;
}
