#pragma once

// The network protocol of Hamlib's rigctld, as its "NET rigctl" client and logging programs
// speak it: one request per line, answered from a snapshot of the radio's record. Sets come
// back as actions for the window to turn into CAT commands. Standard library and cat/ only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Rigctl {

// The codes of the "RPRT n" lines.
enum Error : int {
    Ok = 0,
    InvalidParameter = -1, // malformed request or value out of range
    Timeout = -5,          // the radio has not reported the value (yet, or since the line came back)
    IoError = -6,          // the radio's port is closed
    NotAvailable = -11,    // a command, level or function this radio does not serve
};

// What the radio's record holds, for the reads. An empty value is one the radio has not
// reported: its read fails.
struct RadioState {
    bool portOpen = true; // sets can reach the radio
    // The operator lets programs send CW text, which the radio keys from keyer memory 5 only.
    bool morseAllowed = false;
    std::optional<bool> powerOn;
    std::optional<std::int64_t> frequencyA, frequencyB; // Hz
    std::optional<int> modeCode;                        // the radio's mode code (cat/modes.h)
    bool lowerSideband = false;  // the mode's family is on its lower sideband (the BFO item)
    std::optional<int> passband; // Hz, in the modes with a width list
    std::optional<bool> split, transmitting;
    // The levels and functions known, by Hamlib's names, in Hamlib's units (see levelRows).
    std::map<std::string, double> levels;
    std::map<std::string, bool> functions;
};

// One connection's choice of VFO (the "V" command); reads and sets of f/F/m/M follow it.
struct Session {
    bool vfoB = false;
    // The transmit VFO the connection last named in "S"; 0 while it has named none.
    char txVfo = 0; // 'A' or 'B'
};

// A set the radio has to carry out.
struct Action {
    enum class Kind { Frequency, Mode, Ptt, Split, Level, Function, Morse };
    Kind kind = Kind::Frequency;
    bool vfoB = false;      // Frequency: VFO B's
    std::int64_t hertz = 0; // Frequency
    std::string mode;       // Mode: a name of the mode table
    int passband = 0;       // Mode: Hz; 0 or -1 keeps the width
    bool on = false;        // Ptt, Split, Function
    std::string text;       // Morse: the characters to send
    std::string level;      // Level, Function: Hamlib's name
    double value = 0;       // Level: in Hamlib's units
    bool operator==(const Action& other) const;
};

struct Reply {
    std::string text; // the bytes to send back; empty for an empty line
    std::vector<Action> actions;
    bool close = false; // "q": the client is done
};

// Hamlib's name of each of the radio's mode codes. The SSB, CW, RTTY and DATA codes read as
// the sideband their family's BFO item picks; a set of a name picks the first row that names it.
struct ModeRow {
    int code;          // the radio's code, as cat/modes.h
    const char* upper; // Hamlib's name on the upper sideband (or the only one)
    const char* lower; // on the lower sideband; nullptr: the mode has no BFO item
    int fixedPassband; // Hz, for the modes without a width list; 0: the width's
};
// The row of a code, or nullptr.
const ModeRow* modeOfCode(int code);
// The row a set of `name` picks, and whether it picks the lower sideband; nullptr for a name the
// radio has not.
const ModeRow* modeNamed(const std::string& name, bool& lower);

// The levels served, in Hamlib's units.
struct LevelRow {
    const char* name;
    int bit;      // Hamlib's RIG_LEVEL bit, for the masks of \dump_state
    bool set;     // a client may set it
    bool integer; // written as a whole number
    double low, high;
};
const LevelRow* findLevel(const std::string& name);
// The functions served (u and U).
struct FunctionRow {
    const char* name;
    int bit; // Hamlib's RIG_FUNC bit
};
const FunctionRow* findFunction(const std::string& name);

// The frequencies the radio tunes, both ends included (cat/radio_facts.h).
extern const std::int64_t lowestFrequency, highestFrequency;

// Cuts a line into its requests as rigctld reads them: one-letter commands may follow each other
// without a blank ("+fmv" is "+f", "m", "v"), each takes as many words as it has arguments. The
// line ends at an unknown command (nothing tells where its arguments end) and at "q".
std::vector<std::string> requests(const std::string& line);

// Answers one request line (without its line end), all its requests in turn. Never throws.
Reply respond(const std::string& line, const RadioState& state, Session& session);

// The capabilities block of "\dump_state", in the layout the NET rigctl client parses.
std::string dumpState();

} // namespace Rigctl
