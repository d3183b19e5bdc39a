// The XML-RPC rig methods: one table of methods, each answered from the radio's record or
// turned into sets for the window.
#include "net/xmlrpc.h"
#include "cat/keyer.h"

#include "app/pages/keyer_text.h"
#include "cat/ft891.h"
#include "cat/modes.h"
#include "cat/radio_facts.h"

#include <QString>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace CAT = Yaesu::Commands::FT891;

namespace XmlRpc {

// ---- The methods --------------------------------------------------------------------------

namespace {

using Action = Rigctl::Action;

// What a method does with its call; it fills the outcome's body or sets, or throws a Failure.
struct Failure {
    // One of the FaultCode values. respond puts the method's name in front of the message.
    int code;
    std::string message;
};

// Gathers one call's inputs and the outcome it writes to. answer replaces the body, while set and
// send append sets. respond resets the outcome when a Failure escapes, so sets added before a
// throw never go out.
struct Context {
    const Call& call;
    const RigState& state;
    Session& session;
    Outcome& outcome;

    void answer(const Value& value) { outcome.body = response(value); }
    // An action set carries an empty command.
    void set(Action action) { outcome.sets.push_back({std::move(action), {}}); }
    void send(std::string command, bool replaceable = false) {
        // A raw CAT command with no action. replaceable lets a newer command of its kind take its
        // place while it waits.
        outcome.sets.push_back({std::nullopt, std::move(command), replaceable});
    }
    // The first parameter as a number.
    double number() const {
        // Only the first parameter is read; any others are ignored. Value::number also accepts a
        // string of digits, so "14074000" works as well as 14074000.
        if (call.params.empty())
            throw Failure{BadParameters, call.method + " takes a number"};
        const std::optional<double> n = call.params.front().number();
        if (!n)
            throw Failure{BadParameters, call.method + " takes a number"};
        return *n;
    }
    std::string text() const {
        // Only a String value is taken: a number given here is refused even where digits would do.
        if (call.params.empty() || call.params.front().type != Value::Type::String)
            throw Failure{BadParameters, call.method + " takes a string"};
        return call.params.front().text;
    }
    void needLine() const {
        // Setters call this first, so with the line down they answer Refused even when their
        // parameters are bad.
        if (!state.lineOpen)
            throw Failure{Refused, "the radio's line is down"};
    }
};

template <typename T> T known(const std::optional<T>& value, const char* what) {
    // An unreported value becomes a NotKnown fault, e.g. "the radio has not reported its mode
    // yet".
    if (!value)
        throw Failure{NotKnown, std::string("the radio has not reported its ") + what + " yet"};
    return *value;
}

std::string modeName(int code) {
    const CAT::Mode* mode = CAT::ModeOfCode(code);
    // A code with no mode entry shows as "?".
    return mode ? std::string(mode->panel) : std::string("?");
}

// The lower-sideband modes.
bool lowerSideband(int code) {
    // rig.get_sideband answers "L" for these codes and "U" for every other code.
    return code == 0x1 || code == 0x6 || code == 0x7 || code == 0x8;
}

// The widths a mode code offers, narrow and wide lists in one: the SSB lists for LSB and USB,
// the CW lists for CW, RTTY and DATA, none for AM and FM.
std::vector<int> widthsOf(int code) {
    std::vector<int> hertz;
    // A width is skipped only when it equals the last one added. So where the narrow list ends on
    // the same width the wide list starts with, that width appears once; repeats elsewhere stay.
    auto add = [&hertz](const CAT::WidthList& list) {
        for (int i = 0; i < list.count; ++i)
            if (hertz.empty() || hertz.back() != list.hertz[i])
                hertz.push_back(list.hertz[i]);
    };
    // Any other code yields an empty list, which rig.set_bw refuses.
    if (code == 0x1 || code == 0x2) {
        add(CAT::ssbNarrowWidths);
        add(CAT::ssbWideWidths);
    } else if (code == 0x3 || code == 0x7 || code == 0x6 || code == 0x9 || code == 0x8 || code == 0xC) {
        add(CAT::cwNarrowWidths);
        add(CAT::cwWideWidths);
    }
    return hertz;
}

std::int64_t frequencyOf(const Context& c, bool vfoB) {
    return known(vfoB ? c.state.frequencyB : c.state.frequencyA,
                 vfoB ? "VFO B frequency" : "VFO A frequency");
}

// Frequencies go to the client as decimal strings: 14074000 becomes "14074000".
std::string digits(std::int64_t hertz) {
    return std::to_string(hertz);
}

void setFrequency(Context& c, bool vfoB) {
    c.needLine();
    const double hz = c.number();
    // The cast below truncates, so 14074000.9 sets 14074000 Hz.
    if (hz < Rigctl::lowestFrequency || hz > Rigctl::highestFrequency)
        throw Failure{BadParameters, fmt::format("{:.0f} Hz is outside the radio's range", hz)};
    Action action;
    action.kind = Action::Kind::Frequency;
    action.vfoB = vfoB;
    action.hertz = static_cast<std::int64_t>(hz);
    c.set(action);
    c.answer(Value::Int(0));
}

// A level of 0 to 100 for the client, the radio's own range on the wire.
int percentOf(int value, int full) {
    // The value is scaled to 0-100 and rounded. An S meter of 128 gives 12800 / 255 = 50.2, so 50;
    // an RF gain of 15 of 30 gives 50.
    return static_cast<int>(std::lround(value * 100.0 / full));
}
int fromPercent(double percent, int full) {
    // Out-of-range percents are clamped first: 150 gives full, and 50 of 100 gives 50.
    return static_cast<int>(std::lround(std::clamp(percent, 0.0, 100.0) * full / 100.0));
}

void setLevel(Context& c, const char* level, double value) {
    // Callers pass the level as a fraction, 0 to 1.
    Action action;
    action.kind = Action::Kind::Level;
    action.level = level;
    action.value = value;
    c.set(action);
}

void sendCwText(Context& c) {
    // Permission is checked before the line, so a refusal for CW text comes first. The text is
    // written into the memory before the KY that sends that memory, so the new text is what goes
    // out. The answer counts the typed bytes, not the converted text's.
    if (!c.state.cwTextAllowed)
        throw Failure{Refused, "CW text is off: the radio sends it from keyer memory 5, whose text it "
                               "would replace; allow it in Corvane's Network window"};
    c.needLine();
    const std::string typed = c.text();
    const std::optional<std::string> text = KeyerText::ForRadio(QString::fromStdString(typed));
    if (!text || typed.empty())
        throw Failure{BadParameters, "the keyer cannot send this text"};
    CAT::KeyerMemoryRecord memory;
    memory.slot = CAT::programsKeyerMemory;
    memory.text = *text;
    c.send(CAT::SetKM(memory));
    c.send(CAT::SetKY(CAT::programsKeyerMemory));
    c.answer(Value::Int(static_cast<std::int64_t>(typed.size())));
}

void catString(Context& c) {
    // A read is not sent here: catRead holds it and the body stays empty for the server to fill. A
    // set is sent and answered with an empty string.
    c.needLine();
    bool isRead = false;
    std::string why;
    const std::optional<std::string> command = checkedCatCommand(c.text(), isRead, why);
    if (!command)
        throw Failure{BadParameters, why};
    if (isRead) {
        c.outcome.catRead = *command;
        return;
    }
    c.send(*command);
    c.answer(Value::String(""));
}

std::string information(const Context& c) {
    const RigState& s = c.state;
    // Each line holds one field. Unreported values read "unknown", and an unreported transmit
    // state shows as "R".
    const auto shown = [](const auto& v, auto text) { return v ? text(*v) : std::string("unknown"); };
    return fmt::format(
        "R:FT-891\nT:{}\nFA:{}\nFB:{}\nM:{}\nL:{}\nU:{}\n", s.transmitting.value_or(false) ? "X" : "R",
        shown(s.frequencyA, [](std::int64_t v) { return std::to_string(v); }),
        shown(s.frequencyB, [](std::int64_t v) { return std::to_string(v); }),
        shown(s.modeCode, [](int v) { return modeName(v); }),
        shown(s.widthHertz, [](int v) { return std::to_string(v); }), c.session.vfoB ? "B" : "A");
}

struct Method {
    // The lambdas in the table capture nothing, so each converts to this plain function pointer.
    const char* name;
    void (*run)(Context&);
};

// clang-format off
const Method methods[] = {
    {"main.get_version", [](Context& c) { c.answer(Value::String(version)); }},
    {"rig.get_xcvr",     [](Context& c) { c.answer(Value::String("FT-891")); }},
    {"rig.get_info",     [](Context& c) { c.answer(Value::String(information(c))); }},
    {"rig.get_vfo",      [](Context& c) { c.answer(Value::String(digits(frequencyOf(c, c.session.vfoB)))); }},
    {"rig.get_vfoA",     [](Context& c) { c.answer(Value::String(digits(frequencyOf(c, false)))); }},
    {"rig.get_vfoB",     [](Context& c) { c.answer(Value::String(digits(frequencyOf(c, true)))); }},
    {"rig.set_vfo",      [](Context& c) { setFrequency(c, c.session.vfoB); }},
    {"rig.set_frequency",[](Context& c) { setFrequency(c, c.session.vfoB); }},
    {"main.set_frequency",[](Context& c) { setFrequency(c, c.session.vfoB); }},
    {"rig.set_vfoA",     [](Context& c) { setFrequency(c, false); }},
    {"rig.set_vfoB",     [](Context& c) { setFrequency(c, true); }},
    {"rig.get_AB",       [](Context& c) { c.answer(Value::String(c.session.vfoB ? "B" : "A")); }},
    {"rig.set_AB",       [](Context& c) {
        // Only this connection's session changes and no command is sent, so the line need not be
        // open.
        const std::string vfo = c.text();
        if (vfo != "A" && vfo != "B")
            throw Failure{BadParameters, "rig.set_AB takes \"A\" or \"B\""};
        c.session.vfoB = vfo == "B";
        c.answer(Value::Int(0));
    }},
    {"rig.swap",         [](Context& c) { c.needLine(); c.send(CAT::SetSV()); c.answer(Value::Int(0)); }},
    {"rig.get_split",    [](Context& c) { c.answer(Value::Int(known(c.state.split, "split") ? 1 : 0)); }},
    {"rig.set_split",    [](Context& c) {
        c.needLine();
        Action action;
        action.kind = Action::Kind::Split;
        // Any nonzero value turns split on, 0.5 included.
        action.on = c.number() != 0;
        c.set(action);
        c.answer(Value::Int(0));
    }},
    {"rig.get_mode",     [](Context& c) { c.answer(Value::String(modeName(known(c.state.modeCode, "mode")))); }},
    // The radio has one mode for both VFOs as this program reads it.
    {"rig.get_modeA",    [](Context& c) { c.answer(Value::String(modeName(known(c.state.modeCode, "mode")))); }},
    {"rig.get_modeB",    [](Context& c) { c.answer(Value::String(modeName(known(c.state.modeCode, "mode")))); }},
    {"rig.set_mode",     [](Context& c) {
        c.needLine();
        // Names are matched by CAT::ModeNamed; the error message reads the parameter again through
        // text().
        const CAT::Mode* mode = CAT::ModeNamed(c.text());
        if (!mode)
            throw Failure{BadParameters, "no such mode: " + c.text()};
        // The code as the client named it: it reads back the mode it set.
        c.send(CAT::SetMD(mode->code), true);
        c.answer(Value::Int(0));
    }},
    {"rig.get_modes",    [](Context& c) {
        std::vector<Value> names;
        for (const std::string& name : modeNames())
            names.push_back(Value::String(name));
        c.answer(Value::Array(std::move(names)));
    }},
    {"rig.get_sideband", [](Context& c) { c.answer(Value::String(lowerSideband(known(c.state.modeCode, "mode")) ? "L" : "U")); }},
    {"rig.get_bw",       [](Context& c) {
        // A two-element array: the width as a string, then an empty string.
        c.answer(Value::Array({Value::String(std::to_string(known(c.state.widthHertz, "width"))), Value::String("")}));
    }},
    {"rig.get_bws",      [](Context& c) {
        // The answer is one nested array headed "Bandwidth", e.g. [["Bandwidth","300",...]]. A
        // mode with no widths gives the header alone, and an unknown mode is a NotKnown fault.
        std::vector<Value> list{Value::String("Bandwidth")};
        for (const int hz : widthsOf(known(c.state.modeCode, "mode")))
            list.push_back(Value::String(std::to_string(hz)));
        c.answer(Value::Array({Value::Array(std::move(list))}));
    }},
    {"rig.set_bw",       [](Context& c) {
        c.needLine();
        const int code = known(c.state.modeCode, "mode");
        const double hz = c.number();
        // The width is truncated, so 2400.7 asks for 2400. The Mode action carries no mode, so the
        // radio picks its nearest width in the current mode.
        if (widthsOf(code).empty() || hz <= 0)
            throw Failure{BadParameters, "the mode has no width to choose"};
        Action width;
        width.kind = Action::Kind::Mode;
        width.passband = static_cast<int>(hz);
        c.set(width);
        c.answer(Value::Int(0));
    }},
    {"rig.get_ptt",      [](Context& c) { c.answer(Value::Int(known(c.state.transmitting, "transmit state") ? 1 : 0)); }},
    {"rig.set_ptt",      [](Context& c) {
        c.needLine();
        Action action;
        action.kind = Action::Kind::Ptt;
        // Any nonzero value keys the transmitter.
        action.on = c.number() != 0;
        c.set(action);
        c.answer(Value::Int(0));
    }},
    {"rig.get_smeter",   [](Context& c) { c.answer(Value::Int(percentOf(known(c.state.sMeter, "S meter"), 255))); }},
    {"rig.get_pwrmeter", [](Context& c) { c.answer(Value::Int(percentOf(known(c.state.powerMeter, "power meter"), 255))); }},
    {"rig.get_swrmeter", [](Context& c) { c.answer(Value::Int(percentOf(known(c.state.swrMeter, "SWR meter"), 255))); }},
    // The meter's scale runs from 1:1 at 0 to 3:1 at about a half and beyond 5:1 at the end.
    // The power meter's reading is out of 100 already.
    {"rig.get_pwrmeter_scale", [](Context& c) { c.answer(Value::Int(1)); }},
    {"rig.get_SWR",      [](Context& c) { c.answer(Value::Double(1.0 + known(c.state.swrMeter, "SWR meter") / 64.0)); }},
    {"rig.get_power",    [](Context& c) { c.answer(Value::Int(known(c.state.power, "power setting"))); }},
    {"rig.set_power",    [](Context& c) { c.needLine(); setLevel(c, "RFPOWER", std::clamp(c.number(), 5.0, 100.0) / 100.0); c.answer(Value::Int(0)); }},
    {"rig.get_volume",   [](Context& c) { c.answer(Value::Int(percentOf(known(c.state.volume, "AF gain"), 255))); }},
    {"rig.set_volume",   [](Context& c) { c.needLine(); setLevel(c, "AF", std::clamp(c.number(), 0.0, 100.0) / 100.0); c.answer(Value::Int(0)); }},
    {"rig.get_rfgain",   [](Context& c) { c.answer(Value::Int(percentOf(known(c.state.rfGain, "RF gain"), 30))); }},
    {"rig.set_rfgain",   [](Context& c) { c.needLine(); setLevel(c, "RF", std::clamp(c.number(), 0.0, 100.0) / 100.0); c.answer(Value::Int(0)); }},
    {"rig.get_micgain",  [](Context& c) { c.answer(Value::Int(known(c.state.micGain, "mic gain"))); }},
    {"rig.set_micgain",  [](Context& c) { c.needLine(); c.send(CAT::SetMG(fromPercent(c.number(), 100))); c.answer(Value::Int(0)); }},
    {"rig.get_notch",    [](Context& c) {
        // An off notch answers 0 without needing its frequency. An on notch answers tens times 10,
        // so 150 gives 1500 Hz.
        const bool on = known(c.state.notchOn, "notch");
        c.answer(Value::Int(on ? known(c.state.notchTens, "notch frequency") * 10 : 0));
    }},
    {"rig.set_notch",    [](Context& c) {
        c.needLine();
        const double hz = c.number();
        // Zero or below turns the notch off. Otherwise the frequency is set before the notch is
        // switched on. 1234 Hz rounds to 123 tens; the clamp makes 5 Hz into 1 (10 Hz) and 5000 Hz
        // into 320 (3200 Hz).
        if (hz <= 0) {
            c.send(CAT::SetBP({0, 0}));
        } else {
            c.send(CAT::SetBP({1, std::clamp(static_cast<int>(std::lround(hz / 10)), 1, 320)}));
            c.send(CAT::SetBP({0, 1}));
        }
        c.answer(Value::Int(0));
    }},
    // The tuner's start.
    {"rig.tune",         [](Context& c) { c.needLine(); c.send(CAT::SetAC(2)); c.answer(Value::Int(0)); }},
    {"rig.cwio_text",    sendCwText},
    {"rig.cwio_send",    [](Context& c) {
        c.needLine();
        // A nonzero value plays keyer memory 5 again. Zero sends nothing but still answers 0.
        if (c.number() != 0)
            c.send(CAT::SetKY(CAT::programsKeyerMemory));
        c.answer(Value::Int(0));
    }},
    {"rig.cwio_wpm",     [](Context& c) { c.answer(Value::Int(known(c.state.keyerWpm, "keyer speed"))); }},
    {"rig.cwio_set_wpm", [](Context& c) {
        c.needLine();
        const double wpm = c.number();
        // The range is checked before rounding: 60.4 is refused, while 59.6 rounds to 60.
        if (wpm < 4 || wpm > 60)
            throw Failure{BadParameters, "the keyer runs at 4 to 60 WPM"};
        c.send(CAT::SetKS(static_cast<int>(std::lround(wpm))));
        c.answer(Value::Int(0));
    }},
    {"rig.cat_string",   catString},
    {"system.listMethods", [](Context& c) {
        std::vector<Value> names;
        // The list includes the aliases, through methodNames.
        for (const std::string& name : methodNames())
            names.push_back(Value::String(name));
        c.answer(Value::Array(std::move(names)));
    }},
};
// clang-format on

// Methods that are another's under a second name: the radio has one mode and one width for
// both VFOs as this program follows it, and Hamlib's FLRig client asks by the VFO.
struct Alias {
    const char* name;
    const char* same;
};
// clang-format off
constexpr Alias aliases[] = {
    // name                 same
    {"rig.set_bandwidth",   "rig.set_bw"},
    {"rig.set_modeA",       "rig.set_mode"},
    {"rig.set_modeB",       "rig.set_mode"},
    {"rig.get_bwA",         "rig.get_bw"},
    {"rig.get_bwB",         "rig.get_bw"},
    {"rig.set_bwA",         "rig.set_bw"},
    {"rig.set_bwB",         "rig.set_bw"},
};
// clang-format on

const Method* find(const std::string& name) {
    // Aliases are checked first and resolved by looking up their target name. Each target here is
    // a table method, so the lookup ends one step later.
    for (const Alias& alias : aliases)
        if (name == alias.name)
            return find(alias.same);
    for (const Method& method : methods)
        if (name == method.name)
            return &method;
    return nullptr;
}

} // namespace

std::vector<std::string> methodNames() {
    // Table methods come first, then aliases.
    std::vector<std::string> names;
    for (const Method& method : methods)
        names.emplace_back(method.name);
    for (const Alias& alias : aliases)
        names.emplace_back(alias.name);
    return names;
}

std::vector<std::string> modeNames() {
    std::vector<std::string> names;
    // The order and names come from CAT::modes, so rig.get_modes and rig.set_mode's names agree.
    for (const CAT::Mode& mode : CAT::modes)
        names.emplace_back(mode.panel);
    return names;
}

Outcome respond(const Call& call, const RigState& state, Session& session) {
    Outcome outcome;
    const Method* method = find(call.method);
    // An unknown name becomes an UnknownMethod fault without running anything.
    if (!method) {
        outcome.body = fault(UnknownMethod, "unknown method " + call.method);
        outcome.isFault = true;
        return outcome;
    }
    Context context{call, state, session, outcome};
    try {
        method->run(context);
    } catch (const Failure& failure) {
        // The outcome is cleared, so sets or a catRead added before the throw do not go out with
        // the fault.
        outcome = {};
        outcome.body = fault(failure.code, call.method + ": " + failure.message);
        outcome.isFault = true;
    } catch (const std::exception& error) {
        outcome = {};
        // Any other std::exception is reported as BadParameters, with its what() text.
        outcome.body = fault(BadParameters, call.method + ": " + error.what());
        outcome.isFault = true;
    }
    return outcome;
}

Outcome respond(const QByteArray& body, const RigState& state, Session& session) {
    std::string error;
    const std::optional<Call> call = parseCall(body, error);
    // A body the parser cannot read as a call becomes a BadRequest fault carrying the parser's
    // error.
    if (!call) {
        Outcome outcome;
        outcome.body = fault(BadRequest, error);
        outcome.isFault = true;
        return outcome;
    }
    return respond(*call, state, session);
}

} // namespace XmlRpc
