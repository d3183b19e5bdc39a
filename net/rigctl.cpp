#include "net/rigctl.h"

#include "cat/keyer.h"

#include "cat/modes.h"
#include "cat/radio_facts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <utility>

namespace Rigctl {

namespace CAT = Yaesu::Commands::FT891;

const std::int64_t lowestFrequency = CAT::lowestFrequency;
const std::int64_t highestFrequency = CAT::highestFrequency;

namespace {

// One row per code of the radio's mode table, in its order.
// clang-format off
constexpr ModeRow modeRows[] = {
    // code  upper      lower      fixed passband
    {0x1,    "USB",     "LSB",     0},
    {0x2,    "USB",     "LSB",     0},
    {0x3,    "CW",      "CWR",     0},
    {0x4,    "FM",      nullptr,   16000},
    {0x5,    "AM",      nullptr,   6000},
    // RTTY-L sends mark above space, as Hamlib's RTTY.
    {0x6,    "RTTYR",   "RTTY",    0},
    {0x7,    "CW",      "CWR",     0},
    {0x8,    "PKTUSB",  "PKTLSB",  0},
    {0x9,    "RTTYR",   "RTTY",    0},
    {0xA,    "PKTFM",   nullptr,   16000},
    {0xB,    "FM",      nullptr,   9000},   // FM-N
    {0xC,    "PKTUSB",  "PKTLSB",  0},
    {0xD,    "AM",      nullptr,   3000},   // AM-N
};
// clang-format on
constexpr bool coversTheModeTable() {
    if (std::size(modeRows) != std::size(CAT::modes))
        return false;
    for (std::size_t i = 0; i < std::size(modeRows); ++i)
        if (modeRows[i].code != CAT::modes[i].code)
            return false;
    return true;
}
static_assert(coversTheModeTable(), "one row per code of cat/modes.h, in its order");

// Hamlib's RIG_MODE bits of the names served, for \dump_state and the lists.
struct ModeBit {
    const char* name;
    unsigned bit;
};
constexpr ModeBit modeBits[] = {{"AM", 0x1},       {"CW", 0x2},       {"USB", 0x4},     {"LSB", 0x8},
                                {"RTTY", 0x10},    {"FM", 0x20},      {"CWR", 0x80},    {"RTTYR", 0x100},
                                {"PKTLSB", 0x400}, {"PKTUSB", 0x800}, {"PKTFM", 0x1000}};

// The radio's levels by Hamlib's names and units: AF, RF and SQL are its gains and squelch;
// RFPOWER its power setting (5 to 100 W); MICGAIN, COMP (the processor level) and NR (the
// noise reduction level) run 0 to 1; KEYSPD in words per minute; PREAMP and ATT in dB. The
// meters read only: STRENGTH in dB over S9, SWR and ALC and the power meter from the
// transmit meters.
// clang-format off
constexpr LevelRow levelRows[] = {
    // name              bit  set    integer low    high
    {"PREAMP",           0,   true,  true,   0,     10},
    {"ATT",              1,   true,  true,   0,     12},
    {"AF",               3,   true,  false,  0,     1},
    {"RF",               4,   true,  false,  0,     1},
    {"SQL",              5,   true,  false,  0,     1},
    {"NR",               8,   true,  false,  0,     1},
    {"RFPOWER",          12,  true,  false,  0,     1},
    {"MICGAIN",          13,  true,  false,  0,     1},
    {"KEYSPD",           14,  true,  true,   4,     60},
    {"COMP",             16,  true,  false,  0,     1},
    {"SWR",              28,  false, false,  0,     0},
    {"ALC",              29,  false, false,  0,     0},
    {"STRENGTH",         30,  false, true,   0,     0},
    {"RFPOWER_METER",    32,  false, false,  0,     0},
};
constexpr FunctionRow functionRows[] = {
    // name     bit
    {"NB",      1},
    {"COMP",    2},
    {"VOX",     3},
    {"ANF",     8},
    {"NR",      9},
    {"MON",     12},
    {"LOCK",    16},
    {"TUNER",   30},
};
// clang-format on

} // namespace

const ModeRow* modeOfCode(int code) {
    for (const ModeRow& row : modeRows)
        if (row.code == code)
            return &row;
    return nullptr;
}

const ModeRow* modeNamed(const std::string& name, bool& lower) {
    // An older client names DATA-FM "FM-D".
    const std::string wanted = name == "FM-D" ? "PKTFM" : name;
    for (const ModeRow& row : modeRows) {
        if (wanted == row.upper || (row.lower && wanted == row.lower)) {
            lower = wanted != row.upper;
            return &row;
        }
    }
    return nullptr;
}

// A level's or function's row by its name, or nullptr.
template <typename Row, std::size_t N> const Row* findNamed(const Row (&rows)[N], const std::string& name) {
    for (const Row& row : rows)
        if (name == row.name)
            return &row;
    return nullptr;
}

bool Action::operator==(const Action& other) const {
    return kind == other.kind && vfoB == other.vfoB && hertz == other.hertz && mode == other.mode &&
           passband == other.passband && on == other.on && level == other.level && value == other.value &&
           text == other.text;
}

namespace {

using Arguments = std::vector<std::string>;

// A command's outcome: its code and, for a read, its values as (key, value); an empty key
// prints the value alone in the extended form too (as get_level does).
struct Outcome {
    int error = Ok;
    std::vector<std::pair<std::string, std::string>> values;
    // A list ("l ?", "M ?"): written as it stands, then "RPRT 0" where rigctld adds it.
    bool list = false;
};

struct Context {
    const Arguments& arguments;
    const RadioState& state;
    Session& session;
    std::vector<Action>& actions;
};

Outcome fail(int error) {
    return {error, {}};
}

// Why a read of the radio cannot be answered: the port is closed, or the radio has not said.
template <typename T> int unanswered(const Context& c, const std::optional<T>& value) {
    if (!c.state.portOpen)
        return IoError;
    return value ? Ok : Timeout;
}

// Numbers as the client writes them: "7074000", "7074000.000000", "7.074e6".
bool toNumber(const std::string& text, double& number) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(number);
}

// A fraction is dropped, as rigctld drops it: "14074000.9" is 14074000.
bool toInteger(const std::string& text, long long& number) {
    double value = 0;
    if (!toNumber(text, value) || std::fabs(value) > 1e15)
        return false;
    number = static_cast<long long>(std::trunc(value));
    return true;
}

// Hamlib's VFO names; only VFOA, VFOB and currVFO (the session's own) are this server's.
bool vfoName(const std::string& name) {
    static const char* const names[] = {"VFOA",  "VFOB", "VFOC", "currVFO", "Main", "Sub", "MainA",
                                        "MainB", "SubA", "SubB", "MEM",     "TX",   "RX",  "None"};
    return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return name == n; }) !=
           std::end(names);
}

bool toVfo(const std::string& name, const Session& session, bool& vfoB) {
    if (name == "VFOA" || name == "VFOB") {
        vfoB = name == "VFOB";
        return true;
    }
    if (name == "currVFO") {
        vfoB = session.vfoB;
        return true;
    }
    return false;
}

std::string levelText(const LevelRow& row, double value) {
    return row.integer ? std::to_string(static_cast<long long>(std::lround(value)))
                       : fmt::format("{:f}", value);
}

// The mode the radio is in, by Hamlib's name, and its passband.
struct ModeRead {
    int error = Ok;
    std::string name;
    int passband = 0;
};
ModeRead currentMode(const Context& c) {
    if (const int error = unanswered(c, c.state.modeCode))
        return {error, "", 0};
    const ModeRow* row = modeOfCode(*c.state.modeCode);
    if (!row)
        return {Timeout, "", 0};
    const std::string name = row->lower && c.state.lowerSideband ? row->lower : row->upper;
    if (row->fixedPassband)
        return {Ok, name, row->fixedPassband};
    if (!c.state.passband)
        return {Timeout, "", 0};
    return {Ok, name, *c.state.passband};
}

std::optional<std::int64_t> frequencyOf(const Context& c, bool vfoB) {
    return vfoB ? c.state.frequencyB : c.state.frequencyA;
}

// ---- Reads -----------------------------------------------------------------------------

Outcome getFrequency(Context& c) {
    const auto hertz = frequencyOf(c, c.session.vfoB);
    if (const int error = unanswered(c, hertz))
        return fail(error);
    return {Ok, {{"Frequency", std::to_string(*hertz)}}};
}

Outcome getMode(Context& c) {
    const ModeRead mode = currentMode(c);
    if (mode.error)
        return fail(mode.error);
    return {Ok, {{"Mode", mode.name}, {"Passband", std::to_string(mode.passband)}}};
}

Outcome getVfo(Context& c) {
    return {Ok, {{"VFO", c.session.vfoB ? "VFOB" : "VFOA"}}};
}

Outcome getPtt(Context& c) {
    if (const int error = unanswered(c, c.state.transmitting))
        return fail(error);
    return {Ok, {{"PTT", *c.state.transmitting ? "1" : "0"}}};
}

// The transmit VFO is the one the connection set, whether split is on or off.
Outcome getSplit(Context& c) {
    if (const int error = unanswered(c, c.state.split))
        return fail(error);
    const bool split = *c.state.split;
    const char txVfo = c.session.txVfo ? c.session.txVfo : (split ? 'B' : 'A');
    return {Ok, {{"Split", split ? "1" : "0"}, {"TX VFO", std::string("VFO") + txVfo}}};
}

Outcome getSplitFrequency(Context& c) {
    if (const int error = unanswered(c, c.state.frequencyB))
        return fail(error);
    return {Ok, {{"TX Frequency", std::to_string(*c.state.frequencyB)}}};
}

Outcome getSplitMode(Context& c) {
    const ModeRead mode = currentMode(c);
    if (mode.error)
        return fail(mode.error);
    return {Ok, {{"TX Mode", mode.name}, {"TX Passband", std::to_string(mode.passband)}}};
}

// While the line is down the radio is, for the client, off.
Outcome getPowerStatus(Context& c) {
    if (!c.state.portOpen)
        return {Ok, {{"Power Status", "0"}}};
    if (!c.state.powerOn)
        return fail(Timeout);
    return {Ok, {{"Power Status", *c.state.powerOn ? "1" : "0"}}};
}

// The client asks before every mode change and changes nothing while the mode is locked.
Outcome getLockMode(Context&) {
    return {Ok, {{"Locked", "0"}}};
}

Outcome checkVfo(Context&) {
    return {Ok, {{"ChkVFO", "0"}}};
}

Outcome getVfoInfo(Context& c) {
    bool vfoB = false;
    if (!toVfo(c.arguments[0], c.session, vfoB))
        return fail(InvalidParameter);
    const auto hertz = frequencyOf(c, vfoB);
    const ModeRead mode = currentMode(c);
    if (const int error = unanswered(c, hertz) ? unanswered(c, hertz)
                          : mode.error         ? mode.error
                                               : unanswered(c, c.state.split))
        return fail(error);
    return {Ok,
            {{"Freq", std::to_string(*hertz)},
             {"Mode", mode.name},
             {"Width", std::to_string(mode.passband)},
             {"Split", *c.state.split ? "1" : "0"},
             {"SatMode", "0"}}};
}

// "VFO=Main Freq=… Mode=… Width=… RX=1 TX=1" for each VFO, the split, the rig, and the CRC-32 of
// all that, as rigctld writes it.
std::uint32_t crc32(const std::string& text) {
    std::uint32_t crc = 0xffffffffu;
    for (const unsigned char byte : text) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

Outcome getRigInfo(Context& c) {
    const ModeRead mode = currentMode(c);
    int error = mode.error;
    for (const auto& known : {c.state.frequencyA, c.state.frequencyB})
        error = error ? error : unanswered(c, known);
    error = error ? error : unanswered(c, c.state.split);
    if (error)
        return fail(error);
    const bool split = *c.state.split;
    std::string text = fmt::format("VFO=Main Freq={} Mode={} Width={} RX=1 TX={}\n", *c.state.frequencyA,
                                   mode.name, mode.passband, split ? 0 : 1);
    text += fmt::format("VFO=Sub Freq={} Mode={} Width={} RX=0 TX={}\n", *c.state.frequencyB, mode.name,
                        mode.passband, split ? 1 : 0);
    text += fmt::format("Split={} SatMode=0\nRig=FT-891\nApp=Corvane\nVersion=1\n", split ? 1 : 0);
    // rigctld ends the block with an empty line.
    text += fmt::format("CRC={:#010x}\n\n", crc32(text));
    return {Ok, {{"", text}}};
}

// The "?" list of a level or function command: the names of its rows, each followed by a blank.
template <typename Row, std::size_t N>
Outcome nameList(const Row (&rows)[N], bool (*take)(const Row&) = nullptr) {
    std::string names;
    for (const Row& row : rows)
        if (!take || take(row))
            names += std::string(row.name) + " ";
    return {Ok, {{"", names}}, true};
}

// A read of a level or function by name: "?" lists the names the radio has, a name it lacks is
// not served, and one it has not reported is unanswered.
template <typename Row, std::size_t N, typename T>
Outcome getNamed(Context& c, const Row (&rows)[N], const std::map<std::string, T>& values,
                 std::string (*text)(const Row&, T)) {
    if (c.arguments[0] == "?")
        return nameList(rows);
    const Row* row = findNamed(rows, c.arguments[0]);
    if (!row)
        return fail(NotAvailable);
    const auto known = values.find(row->name);
    if (const int error = unanswered(c, known == values.end() ? std::optional<T>() : known->second))
        return fail(error);
    return {Ok, {{"", text(*row, known->second)}}};
}

Outcome getLevel(Context& c) {
    return getNamed(c, levelRows, c.state.levels, levelText);
}

std::string functionText(const FunctionRow&, bool on) {
    return on ? "1" : "0";
}

Outcome getFunction(Context& c) {
    return getNamed(c, functionRows, c.state.functions, functionText);
}

Outcome getVfoList(Context&) {
    return {Ok, {{"VFOs", "VFOA VFOB "}}};
}

std::string modeList() {
    std::string names;
    for (const ModeBit& mode : modeBits)
        names += std::string(mode.name) + " ";
    return names;
}

Outcome getModes(Context&) {
    std::string names = modeList();
    names.pop_back();
    return {Ok, {{"Modes", names}}};
}

// ---- Sets ------------------------------------------------------------------------------

Outcome setFrequency(Context& c, bool vfoB) {
    long long hertz = 0;
    if (!toInteger(c.arguments[0], hertz) || hertz < lowestFrequency || hertz > highestFrequency)
        return fail(InvalidParameter);
    Action action;
    action.kind = Action::Kind::Frequency;
    action.vfoB = vfoB;
    action.hertz = hertz;
    c.actions.push_back(action);
    return {};
}

Outcome setFrequencyOnVfo(Context& c) {
    return setFrequency(c, c.session.vfoB);
}

Outcome setSplitFrequency(Context& c) {
    return setFrequency(c, true);
}

Outcome setMode(Context& c) {
    if (c.arguments.size() == 1) {
        if (c.arguments[0] != "?")
            return fail(InvalidParameter);
        return {Ok, {{"", modeList()}}, true};
    }
    bool lower = false;
    const ModeRow* row = modeNamed(c.arguments[0], lower);
    long long passband = 0;
    if (!row || !toInteger(c.arguments[1], passband) || passband < -1 || passband > 100000)
        return fail(InvalidParameter);
    Action action;
    action.kind = Action::Kind::Mode;
    action.mode = lower ? row->lower : row->upper;
    action.passband = static_cast<int>(passband);
    c.actions.push_back(action);
    return {};
}

Outcome setVfo(Context& c) {
    if (c.arguments[0] == "?")
        return {Ok, {{"", "VFOA VFOB currVFO "}}, true};
    bool vfoB = false;
    if (!toVfo(c.arguments[0], c.session, vfoB))
        return fail(InvalidParameter);
    c.session.vfoB = vfoB;
    return {};
}

// 0 receive; 1 (and 2, 3: PTT with microphone or data audio) transmit.
Outcome setPtt(Context& c) {
    const std::string& value = c.arguments[0];
    if (value.size() != 1 || value[0] < '0' || value[0] > '3')
        return fail(InvalidParameter);
    Action action;
    action.kind = Action::Kind::Ptt;
    action.on = value != "0";
    c.actions.push_back(action);
    return {};
}

// The text is the rest of the request; the window checks it against what the keyer sends.
Outcome sendMorse(Context& c) {
    if (!c.state.morseAllowed)
        return fail(NotAvailable);
    std::string text = c.arguments.empty() ? std::string() : c.arguments[0];
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); });
    // One keyer memory's worth, of what the keyer sends: nothing else reaches the radio.
    if (text.empty() || static_cast<int>(text.size()) >= CAT::keyerMemoryCapacity ||
        !std::all_of(text.begin(), text.end(), CAT::KeyableCharacter))
        return fail(InvalidParameter);
    Action action;
    action.kind = Action::Kind::Morse;
    action.text = text;
    c.actions.push_back(action);
    return {};
}

Outcome setSplit(Context& c) {
    const std::string& value = c.arguments[0];
    bool txVfoB = false;
    if ((value != "0" && value != "1") || !toVfo(c.arguments[1], c.session, txVfoB))
        return fail(InvalidParameter);
    Action action;
    action.kind = Action::Kind::Split;
    action.on = value == "1";
    c.actions.push_back(action);
    if (c.state.portOpen)
        c.session.txVfo = txVfoB ? 'B' : 'A';
    return {};
}

Outcome setLevel(Context& c) {
    if (c.arguments.size() == 1) {
        if (c.arguments[0] != "?")
            return fail(InvalidParameter);
        return nameList(
            levelRows, +[](const LevelRow& row) { return row.set; });
    }
    const LevelRow* row = findNamed(levelRows, c.arguments[0]);
    if (!row || !row->set)
        return fail(NotAvailable);
    double value = 0;
    if (!toNumber(c.arguments[1], value) || value < row->low || value > row->high)
        return fail(InvalidParameter);
    Action action;
    action.kind = Action::Kind::Level;
    action.level = row->name;
    action.value = row->integer ? std::trunc(value) : value;
    c.actions.push_back(action);
    return {};
}

Outcome setFunction(Context& c) {
    if (c.arguments.size() == 1) {
        if (c.arguments[0] != "?")
            return fail(InvalidParameter);
        return nameList(functionRows);
    }
    const FunctionRow* row = findNamed(functionRows, c.arguments[0]);
    if (!row)
        return fail(NotAvailable);
    long long on = 0;
    if (!toInteger(c.arguments[1], on))
        return fail(InvalidParameter);
    Action action;
    action.kind = Action::Kind::Function;
    action.level = row->name;
    action.on = on != 0;
    c.actions.push_back(action);
    return {};
}

Outcome dumpStateOutcome(Context&) {
    return {Ok, {{"", dumpState()}}};
}

std::string dumpCaps();

Outcome dumpCapsOutcome(Context&) {
    return {Ok, {{"", dumpCaps()}}, true};
}

// ---- The command table -----------------------------------------------------------------

struct CommandRow {
    char shortName; // 0: only its long name, with "\"
    const char* longName;
    int arguments;
    Outcome (*run)(Context&);
    bool list = false;      // takes "?" alone for its list
    bool vfoFirst = false;  // its first argument is a VFO
    bool wholeLine = false; // its one argument is the rest of the line, blanks and all
};
// clang-format off
constexpr CommandRow commandRows[] = {
    // short  long name          arguments   run                 list   vfo first
    {'f',  "get_freq",         0,          getFrequency},
    {'F',  "set_freq",         1,          setFrequencyOnVfo},
    {'m',  "get_mode",         0,          getMode},
    {'M',  "set_mode",         2,          setMode,            true},
    {'v',  "get_vfo",          0,          getVfo},
    {'V',  "set_vfo",          1,          setVfo,             true,  true},
    {'t',  "get_ptt",          0,          getPtt},
    {'T',  "set_ptt",          1,          setPtt},
    {'s',  "get_split_vfo",    0,          getSplit},
    {'S',  "set_split_vfo",    2,          setSplit},
    {'i',  "get_split_freq",   0,          getSplitFrequency},
    {'I',  "set_split_freq",   1,          setSplitFrequency},
    {'x',  "get_split_mode",   0,          getSplitMode},
    // The radio transmits in the mode it receives in: the split mode is the mode.
    {'X',  "set_split_mode",   2,          setMode,            true},
    {'l',  "get_level",        1,          getLevel,           true},
    {'L',  "set_level",        2,          setLevel,           true},
    {'u',  "get_func",         1,          getFunction,        true},
    {'U',  "set_func",         2,          setFunction,        true},
    {'b',  "send_morse",       1,          sendMorse,          false, false, true},
    {'1',  "dump_caps",        0,          dumpCapsOutcome},
    {0,    "chk_vfo",          0,          checkVfo},
    {0,    "dump_state",       0,          dumpStateOutcome},
    {0,    "get_powerstat",    0,          getPowerStatus},
    {0,    "get_vfo_info",     1,          getVfoInfo,         false, true},
    {0,    "get_vfo_list",     0,          getVfoList},
    {0,    "get_modes",        0,          getModes},
    {0,    "get_rig_info",     0,          getRigInfo},
    {0,    "get_lock_mode",    0,          getLockMode},
};
// clang-format on

const CommandRow* findCommand(const std::string& name, bool longName) {
    for (const CommandRow& row : commandRows)
        if (longName ? name == row.longName : (name.size() == 1 && name[0] == row.shortName && row.shortName))
            return &row;
    return nullptr;
}

// The reads answer with their values, the sets (and sending CW) with "RPRT".
bool isGet(const CommandRow& row) {
    const std::string name = row.longName;
    return name.rfind("set_", 0) != 0 && name.rfind("send_", 0) != 0;
}

std::string report(int error) {
    return fmt::format("RPRT {:d}", error);
}

std::string withLineEnd(const std::string& value) {
    return value.empty() || value.back() != '\n' ? value + "\n" : value;
}

// The default form: a read's values one per line, or one "RPRT n" line. A set's list ("M ?")
// and the capabilities are followed by "RPRT 0", a read's list ("l ?") is not.
std::string defaultForm(const CommandRow& row, const Outcome& outcome) {
    if (outcome.error != Ok || (!isGet(row) && !outcome.list))
        return report(outcome.error) + "\n";
    std::string text;
    for (const auto& value : outcome.values)
        text += withLineEnd(value.second);
    // rigctld follows the lock mode and the lists of the sets with "RPRT 0" too.
    if ((outcome.list && (!isGet(row) || row.run == dumpCapsOutcome)) || row.run == getLockMode)
        text += report(Ok) + "\n";
    return text;
}

// The extended form: the long name with the arguments, "Key: value" records and the
// "RPRT n" record, separated by `separator`, the whole ended by a line end.
std::string extendedForm(const CommandRow& row, const Arguments& arguments, const Outcome& outcome,
                         char separator) {
    std::string text = std::string(row.longName) + ":";
    for (const std::string& argument : arguments)
        text += " " + argument;
    text += separator;
    if (outcome.error == Ok)
        for (const auto& value : outcome.values)
            text += (value.first.empty() ? "" : value.first + ": ") + value.second +
                    (value.second.empty() || value.second.back() != '\n' ? std::string(1, separator) : "");
    return text + report(outcome.error) + "\n";
}

Arguments split(const std::string& text) {
    std::istringstream words(text);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

size_t wordEnd(const std::string& text, size_t at) {
    while (at < text.size() && !blank(text[at]))
        ++at;
    return at;
}

size_t skipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && blank(text[at]))
        ++at;
    return at;
}

// A request on its own: one command with its prefix and arguments.
Reply respondOne(const std::string& line, const RadioState& state, Session& session) {
    std::string request = line;
    while (!request.empty() && std::isspace(static_cast<unsigned char>(request.back())))
        request.pop_back();
    request.erase(0, std::min(request.find_first_not_of(" \t"), request.size()));
    Reply reply;
    if (request.empty())
        return reply;
    // A leading '+' asks for the extended form with line ends between records; ';', '|' and
    // ',' ask for it with that character between them.
    char separator = 0;
    if (std::string("+;|,").find(request[0]) != std::string::npos) {
        separator = request[0] == '+' ? '\n' : request[0];
        request.erase(0, 1);
    }
    if (request.empty()) {
        reply.text = report(InvalidParameter) + "\n";
        return reply;
    }
    if (request == "q" || request == "Q" || request == "\\quit") {
        reply.text = report(Ok) + "\n";
        reply.close = true;
        return reply;
    }
    const bool longName = request[0] == '\\';
    const size_t nameEnd = longName ? std::min(request.find_first_of(" \t"), request.size()) : 1;
    const std::string name = request.substr(longName ? 1 : 0, nameEnd - (longName ? 1 : 0));
    const CommandRow* row = findCommand(name, longName);
    if (!row) {
        reply.text = report(NotAvailable) + "\n";
        return reply;
    }
    Arguments arguments = split(request.substr(nameEnd));
    if (row->wholeLine) {
        const std::string rest = request.substr(nameEnd);
        const size_t first = std::min(rest.find_first_not_of(" \t"), rest.size());
        arguments = rest.size() > first ? Arguments{rest.substr(first)} : Arguments{};
    }
    const bool asList = row->list && arguments.size() == 1 && arguments[0] == "?";
    // A client in rigctld's VFO mode names the VFO first ("F VFOA 14074000"): this server does
    // not speak it, and says so rather than take the VFO for the value.
    const bool vfoMode = !row->vfoFirst && !arguments.empty() && vfoName(arguments[0]);
    Outcome outcome;
    if (vfoMode || (static_cast<int>(arguments.size()) != row->arguments && !asList) ||
        (!longName && request.size() > 1 && request[1] != ' ' && request[1] != '\t')) {
        outcome = fail(InvalidParameter);
    } else {
        Context context{arguments, state, session, reply.actions};
        outcome = row->run(context);
        // A set with nowhere to go is no success: the client hears so, as from a silent radio.
        if (outcome.error == Ok && !reply.actions.empty() && !state.portOpen)
            outcome = fail(IoError);
    }
    if (outcome.error != Ok)
        reply.actions.clear();
    if (separator && row->run == checkVfo)
        // chk_vfo's extended answer is its record alone, without the echo or the "RPRT" record;
        // the forms with a separator character end it with an empty line.
        reply.text = "ChkVFO: " + outcome.values.front().second + (separator == '\n' ? "\n" : "\n\n");
    else
        reply.text =
            separator ? extendedForm(*row, arguments, outcome, separator) : defaultForm(*row, outcome);
    return reply;
}

} // namespace

std::vector<std::string> requests(const std::string& line) {
    std::vector<std::string> out;
    for (size_t at = skipBlanks(line, 0); at < line.size(); at = skipBlanks(line, at)) {
        std::string request;
        if (std::string("+;|,").find(line[at]) != std::string::npos)
            request += line[at++];
        if (at == line.size() || blank(line[at])) {
            out.push_back(request);
            break;
        }
        const bool longName = line[at] == '\\';
        const size_t nameEnd = longName ? wordEnd(line, at) : at + 1;
        const std::string name = line.substr(at + (longName ? 1 : 0), nameEnd - at - (longName ? 1 : 0));
        request += line.substr(at, nameEnd - at);
        at = nameEnd;
        const CommandRow* row = findCommand(name, longName);
        const size_t firstWord = skipBlanks(line, at);
        const std::string first = line.substr(firstWord, wordEnd(line, firstWord) - firstWord);
        if (row && row->arguments > 0 && !row->vfoFirst && vfoName(first)) {
            // In VFO mode: the rest of the line is its refusal.
            out.push_back(request + line.substr(at));
            break;
        }
        if (row && row->wholeLine) {
            out.push_back(request + line.substr(at));
            break;
        }
        const int words = row && row->list && first == "?" ? 1 : row ? row->arguments : 0;
        for (int i = 0; i < words && (at = skipBlanks(line, at)) < line.size(); ++i) {
            const size_t end = wordEnd(line, at);
            request += " " + line.substr(at, end - at);
            at = end;
        }
        out.push_back(request);
        // Nothing tells where an unknown command's arguments end; "q" ends the connection.
        if (!row)
            break;
    }
    return out;
}

Reply respond(const std::string& line, const RadioState& state, Session& session) {
    Reply reply;
    for (const std::string& request : requests(line)) {
        Reply one = respondOne(request, state, session);
        reply.text += one.text;
        reply.actions.insert(reply.actions.end(), one.actions.begin(), one.actions.end());
        reply.close = one.close;
    }
    return reply;
}

namespace {

template <typename Row, size_t N> unsigned long long mask(const Row (&rows)[N], bool (*take)(const Row&)) {
    unsigned long long bits = 0;
    for (const Row& row : rows)
        if (take(row))
            bits |= 1ull << row.bit;
    return bits;
}

unsigned long long levelMask(bool settable) {
    return settable ? mask(
                          levelRows, +[](const LevelRow& r) { return r.set; })
                    : mask(
                          levelRows, +[](const LevelRow&) { return true; });
}

unsigned long long functionMask() {
    return mask(
        functionRows, +[](const FunctionRow&) { return true; });
}

unsigned modeMask() {
    unsigned bits = 0;
    for (const ModeBit& mode : modeBits)
        bits |= mode.bit;
    return bits;
}

// rigctld's capabilities dump, with the lines a client or an operator looks for.
std::string dumpCaps() {
    std::string levels, settable;
    for (const LevelRow& row : levelRows) {
        const std::string range = row.integer ? fmt::format("{}({:g}..{:g}/1) ", row.name, row.low, row.high)
                                              : fmt::format("{}({:g}..{:g}/0) ", row.name, row.low, row.high);
        levels += range;
        if (row.set)
            settable += range;
    }
    std::string functions;
    for (const FunctionRow& row : functionRows)
        functions += std::string(row.name) + " ";
    return fmt::format("Caps dump for model: 1036\n"
                       "Model name:\tFT-891\n"
                       "Mfg name:\tYaesu\n"
                       "Backend version:\tCorvane\n"
                       "Backend copyright:\tLGPL\n"
                       "Backend status:\tStable\n"
                       "Rig type:\tTransceiver \n"
                       "PTT type:\tRig capable\n"
                       "DCD type:\tNone\n"
                       "Port type:\tNetwork link\n"
                       "Has targetable VFO: N\n"
                       "Preamp: 10dB\n"
                       "Attenuator: 12dB\n"
                       "Get functions: {0}\n"
                       "Set functions: {0}\n"
                       "Get level: {1}\n"
                       "Set level: {2}\n"
                       "Mode list: {3}\n"
                       "VFO list: VFOA VFOB \n"
                       "Can set Frequency:\tY\n"
                       "Can get Frequency:\tY\n"
                       "Can set Mode:\tY\n"
                       "Can get Mode:\tY\n"
                       "Can set VFO:\tY\n"
                       "Can get VFO:\tY\n"
                       "Can set PTT:\tY\n"
                       "Can get PTT:\tY\n"
                       "Can set Split Freq:\tY\n"
                       "Can get Split Freq:\tY\n"
                       "Can set Split Mode:\tY\n"
                       "Can get Split Mode:\tY\n"
                       "Can set Split VFO:\tY\n"
                       "Can get Split VFO:\tY\n"
                       "Can get Power Stat:\tY\n"
                       "Can set Func:\tY\n"
                       "Can get Func:\tY\n"
                       "Can set Level:\tY\n"
                       "Can get Level:\tY\n"
                       "Can send Morse:\tN\n"
                       "Can get Info:\tY\n"
                       "\n"
                       "Overall backend warnings: 0   \n",
                       functions, levels, settable, modeList());
}

} // namespace

std::string dumpState() {
    // Protocol 1, model 2 (NET rigctl), ITU region 0; the receive and transmit ranges (modes,
    // power in mW, VFOs A and B); the tuning step; the filters; RIT, XIT, IF shift; announces;
    // preamp and attenuator in dB; then the function and level masks, get and set. The
    // "name=value" lines and "done" are what Hamlib 4.6 and later read; 4.5 stops reading after
    // the masks.
    const unsigned modes = modeMask();
    const auto range = [&](const char* low, const char* high, const char* power) {
        return fmt::format("{} {} {:#x} {} 0x3 0x1\n0 0 0 0 0 0 0\n", low, high, modes, power);
    };
    return fmt::format("1\n2\n0\n") + range("30000.000000", "56000000.000000", "-1 -1") +
           range("1800000.000000", "54000000.000000", "5000 100000") +
           fmt::format("{:#x} 10\n"
                       "0 0\n"
                       "0xc0c 2400\n"
                       "0xc0c 1800\n"
                       "0xc0c 3200\n"
                       "0x192 500\n"
                       "0x192 300\n"
                       "0x192 2400\n"
                       "0x1 6000\n"
                       "0x1 3000\n"
                       "0x1020 16000\n"
                       "0x1020 9000\n"
                       "0 0\n"
                       "9990\n"
                       "9990\n"
                       "1200\n"
                       "0\n"
                       "10 \n"
                       "12 \n"
                       "{:#x}\n"
                       "{:#x}\n"
                       "{:#x}\n"
                       "{:#x}\n"
                       "0x0\n"
                       "0x0\n",
                       modes, functionMask(), functionMask(), levelMask(false), levelMask(true)) +
           "vfo_ops=0x0\n"
           "ptt_type=0x1\n"
           "targetable_vfo=0x0\n"
           "has_set_vfo=1\n"
           "has_get_vfo=1\n"
           "has_set_freq=1\n"
           "has_get_freq=1\n"
           "has_set_conf=0\n"
           "has_get_conf=0\n"
           "has_power2mW=0\n"
           "has_mW2power=0\n"
           "timeout=0\n"
           "done\n";
}

} // namespace Rigctl
