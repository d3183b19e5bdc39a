// The rigctld server's clients: the radio's record for their reads, their sets as the front
// panel's own commands, and the server's start.
#include "app/pages/keyer_text.h"
#include "app/panel/width_lists.h"
#include "net/net_server.h"
#include "net/sharing.h"
#include "radio/radio_state.h"
#include "storage/network_settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace CAT = Yaesu::Commands::FT891;
using Rigctl::Action;
using Kind = CAT::CommandType;

namespace {

// The radio's answers behind the clients' levels, and how each reads in Hamlib's units.
struct NetworkLevel {
    const char* name; // Hamlib's
    Kind kind;        // the answer; its value is the record's function under (kind, 0)
    double unit;      // Hamlib's value is the radio's times this
};
// clang-format off
constexpr NetworkLevel networkLevels[] = {
    // name       answer     unit
    {"AF",        Kind::AG,  1.0 / 255},
    {"RF",        Kind::RG,  1.0 / 30},
    {"SQL",       Kind::SQ,  1.0 / 100},
    {"MICGAIN",   Kind::MG,  1.0 / 100},
    {"COMP",      Kind::PL,  1.0 / 100},   // the processor level
    {"NR",        Kind::RL,  1.0 / 15},    // the DNR level, 1 to 15
    {"KEYSPD",    Kind::KS,  1},
    {"PREAMP",    Kind::PA,  10},          // IPO 0, AMP 10 dB
    {"ATT",       Kind::RA,  12},          // 12 dB
};
// clang-format on

// The radio's switches behind the clients' functions: on while the answer's value is not 0.
struct NetworkFunction {
    const char* name;
    Kind kind;
    int selector; // the record's key: (kind, selector)
};
// clang-format off
constexpr NetworkFunction networkFunctions[] = {
    // name     answer     selector
    {"NB",      Kind::NB,  0},
    {"NR",      Kind::NR,  0},
    {"COMP",    Kind::PR,  0},   // PR0: the speech processor
    {"VOX",     Kind::VX,  0},
    {"ANF",     Kind::BC,  0},
    {"MON",     Kind::ML,  0},   // ML0: the monitor switch
    {"LOCK",    Kind::LK,  0},
    {"TUNER",   Kind::AC,  0},   // 1 on, 2 tuning
};
// clang-format on

// The transmit meters of the RM reads (RM3 COMP to RM7 ID), as Hamlib reads them from this
// radio: SWR by a calibration table, ALC full at 64, the power meter full at 100.
constexpr int alcMeter = 4, powerMeter = 5, swrMeter = 6;
struct SwrPoint {
    int raw;
    double swr;
};
constexpr SwrPoint swrTable[] = {{0, 1.0}, {13, 1.2}, {65, 1.5}, {89, 2.0}, {242, 5.0}, {255, 5.0}};

double swrOf(int raw) {
    for (std::size_t i = 1; i < std::size(swrTable); ++i)
        if (raw <= swrTable[i].raw) {
            const SwrPoint& a = swrTable[i - 1];
            const SwrPoint& b = swrTable[i];
            return a.swr + (b.swr - a.swr) * (raw - a.raw) / (b.raw - a.raw);
        }
    return swrTable[std::size(swrTable) - 1].swr;
}

// The S-meter's 0-255 as dB over S9: S0 to S9 over the lower half, then 60 dB over the rest.
int strengthDb(int level) {
    return level <= 128 ? (level * 54) / 128 - 54 : ((level - 128) * 60) / 127;
}

int scaled(double value, double unit) {
    return static_cast<int>(std::lround(value / unit));
}

template <typename T> std::optional<T> known(const Radio::Value<T>& value) {
    return value.read();
}

} // namespace

// What the clients read: the radio's record, with a client's own sets while they are pending.
Rigctl::RadioState Sharing::networkState() const {
    Rigctl::RadioState state;
    state.portOpen = host.portOpen();
    state.morseAllowed = ckProgramsSendCw && ckProgramsSendCw->isChecked();
    state.powerOn = known(radio.powerOn);
    if (const auto hertz = known(radio.frequencyA))
        state.frequencyA = *hertz;
    if (const auto hertz = known(radio.frequencyB))
        state.frequencyB = *hertz;
    state.modeCode = known(radio.mode);
    // The sideband of the family's BFO item shows in the panel's mode.
    if (state.modeCode) {
        const int shown = host.shownMode();
        state.lowerSideband =
            shown == ModeIndexFor(*state.modeCode, 1) && shown != ModeIndexFor(*state.modeCode, 0);
    }
    if (const auto width = known(radio.width); width && width->hertz > 0)
        state.passband = width->hertz;
    // A client's width waits for its mode's list: it reads as set meanwhile.
    if (networkNotes.passbandMode >= 0 && networkNotes.passbandHertz > 0)
        state.passband = networkNotes.passbandHertz;
    state.split = known(radio.split);
    state.transmitting = known(radio.transmitting);
    for (const NetworkLevel& level : networkLevels)
        if (const auto value = radio.functions[{level.kind, 0}].read())
            state.levels[level.name] = *value * level.unit;
    if (const auto watts = known(radio.powerWatts))
        state.levels["RFPOWER"] = *watts / 100.0;
    if (const auto level = known(radio.sMeter))
        state.levels["STRENGTH"] = strengthDb(*level);
    // The transmit meters only while transmitting, and only those read since the key-up: an
    // earlier transmission's readings are not this one's.
    const auto meter = [&](int number) {
        return radio.transmitting.reported(false) && (networkNotes.metersThisTransmission >> number & 1)
                   ? radio.meters[number].read()
                   : std::nullopt;
    };
    if (const auto raw = meter(swrMeter))
        state.levels["SWR"] = swrOf(*raw);
    if (const auto raw = meter(alcMeter))
        state.levels["ALC"] = std::min(*raw / 64.0, 1.0);
    if (const auto raw = meter(powerMeter))
        state.levels["RFPOWER_METER"] = std::min(*raw / 100.0, 1.0);
    for (const NetworkFunction& function : networkFunctions)
        if (const auto value = radio.functions[{function.kind, function.selector}].read())
            state.functions[function.name] = *value != 0;
    return state;
}

// The one way a network client's set reaches the radio: it goes out as the front panel sends
// it, and the record holds it as pending until the radio reports it, so that the client reads
// back what it set.
void Sharing::applyNetworkAction(const Action& action) {
    using R = Radio::RadioState;
    using F = Radio::Field;
    switch (action.kind) {
    case Action::Kind::Frequency: {
        const auto hertz = static_cast<unsigned int>(action.hertz);
        if (host.send(action.vfoB ? CAT::SetFB(static_cast<int>(hertz))
                                  : CAT::SetFA(static_cast<int>(hertz))))
            radio.noteSet(action.vfoB ? &R::frequencyB : &R::frequencyA,
                          action.vfoB ? F::FrequencyB : F::FrequencyA, hertz);
        break;
    }
    case Action::Kind::Mode:
        chooseNetworkMode(action.mode, action.passband);
        break;
    case Action::Kind::Morse:
        if (const auto text = KeyerText::ForRadio(QString::fromStdString(action.text))) {
            CAT::KeyerMemoryRecord memory;
            memory.slot = CAT::programsKeyerMemory;
            memory.text = *text;
            if (host.send(CAT::SetKM(memory)))
                host.send(CAT::SetKY(CAT::programsKeyerMemory));
        }
        break;
    case Action::Kind::Ptt:
        if (host.send(fmt::format("TX{:d};", action.on ? 1 : 0)))
            radio.noteSet(&R::transmitting, F::Transmit, action.on);
        break;
    case Action::Kind::Split:
        if (host.send(CAT::SetST(action.on ? 1 : 0)))
            radio.noteSet(&R::split, F::Split, action.on);
        break;
    case Action::Kind::Level:
        setNetworkLevel(action.level, action.value);
        break;
    case Action::Kind::Function:
        for (const NetworkFunction& function : networkFunctions) {
            if (action.level != function.name)
                continue;
            const int on = action.on ? 1 : 0;
            const std::string command = [&] {
                switch (function.kind) {
                case Kind::NB:
                    return CAT::SetNB(on);
                case Kind::NR:
                    return CAT::SetNR(on);
                case Kind::PR:
                    return CAT::SetPR({0, on});
                case Kind::VX:
                    return CAT::SetVX(on);
                case Kind::BC:
                    return CAT::SetBC(on);
                case Kind::ML:
                    return CAT::SetML({0, on});
                case Kind::LK:
                    return CAT::SetLK(on);
                default:
                    return CAT::SetAC(on);
                }
            }();
            if (host.send(command))
                radio.noteSet(&R::functions, F::Function,
                              Radio::FunctionKey{function.kind, function.selector}, on);
        }
        break;
    }
}

void Sharing::setNetworkLevel(const std::string& name, double value) {
    using R = Radio::RadioState;
    using F = Radio::Field;
    if (name == "RFPOWER") {
        // The radio's power runs from 5 to 100 W.
        const int watts = std::clamp(scaled(value, 0.01), 5, 100);
        if (host.send(fmt::format("PC{:03d};", watts)))
            radio.noteSet(&R::powerWatts, F::PowerLevel, watts);
        return;
    }
    for (const NetworkLevel& level : networkLevels) {
        if (name != level.name)
            continue;
        int raw = scaled(value, level.unit);
        const std::string command = [&] {
            switch (level.kind) {
            case Kind::AG:
                return CAT::SetAG(raw = std::max(raw, 1));
            case Kind::RG:
                return CAT::SetRG(raw = std::clamp(raw, 1, 30));
            case Kind::SQ:
                return CAT::SetSQ(raw);
            case Kind::MG:
                return CAT::SetMG(raw);
            case Kind::PL:
                return fmt::format("PL{:03d};", raw);
            case Kind::RL:
                return CAT::SetRL(raw = std::clamp(raw, 1, 15));
            case Kind::KS:
                return CAT::SetKS(raw);
            case Kind::PA:
                return CAT::SetPA(raw = value >= 5 ? 1 : 0);
            default:
                return CAT::SetRA(raw = value >= 6 ? 1 : 0);
            }
        }();
        if (host.send(command))
            radio.noteSet(&R::functions, F::Function, Radio::FunctionKey{level.kind, 0}, raw);
    }
}

// A mode goes out as the panel's choice in cbMode (DATA-FM, which the panel has not, as its
// code); a passband as the nearest width of the new mode's list, once its stored settings are
// in. The record holds both as pending meanwhile.
void Sharing::chooseNetworkMode(const std::string& name, int passband) {
    bool lower = false;
    const Rigctl::ModeRow* mode = Rigctl::modeNamed(name, lower);
    if (!mode || !host.portOpen())
        return;
    const int index = ModeIndexFor(mode->code, lower ? 1 : 0);
    networkNotes.passbandMode = -1;
    radio.noteSet(&Radio::RadioState::mode, Radio::Field::Mode, mode->code);
    if (index < 0) {
        host.send(CAT::SetMD(mode->code));
        return;
    }
    if (passband > 0 && !mode->fixedPassband) {
        int nearest = 0, hertz = 0;
        for (int code = 0; code < 32; ++code)
            if (const int h = WidthHertzFor(index, code);
                h > 0 && (hertz == 0 || std::abs(h - passband) < std::abs(hertz - passband)))
                nearest = code, hertz = h;
        if (hertz > 0)
            radio.noteSet(&Radio::RadioState::width, Radio::Field::Width, Radio::Width{nearest, hertz});
        networkNotes.passbandHertz = hertz;
    }
    if (index == host.shownMode() && host.radioModeCode() == mode->code) {
        chooseNetworkWidth(passband);
        return;
    }
    host.chooseMode(index);
    if (passband > 0 && !mode->fixedPassband) {
        networkNotes.passbandMode = networkNotes.heldWidthMode = index;
        networkNotes.passband = passband;
    }
}

// The nearest width of the current mode's list (it ascends from the list's first code), if
// the mode has one and the radio is not at it already.
void Sharing::chooseNetworkWidth(int passband) {
    const int shown = host.shownMode();
    const int offset = WidthOffsetFor(shown, host.narrow());
    if (passband <= 0 || WidthHertzFor(shown, offset) <= 0)
        return;
    int nearest = offset;
    for (int code = offset + 1, last = WidthHertzFor(shown, offset); code < offset + 32; ++code) {
        const int hertz = WidthHertzFor(shown, code);
        if (hertz <= last)
            break;
        last = hertz;
        if (std::abs(hertz - passband) < std::abs(WidthHertzFor(shown, nearest) - passband))
            nearest = code;
    }
    networkNotes.heldWidthMode = shown;
    if (!radio.width.known() || radio.width.reported().code != nearest)
        host.chooseWidth(nearest - offset);
}

bool Sharing::networkWidthHolds(int modeIndex) const {
    return networkNotes.heldWidthMode >= 0 && networkNotes.heldWidthMode == modeIndex;
}

// The answer handlers file what the clients read into the record; here only which transmit
// meters the radio has reported since the key-up.
void Sharing::noteNetworkAnswer(CAT::CommandType kind, const std::string& answer) {
    if (kind == Kind::TX) {
        const bool on = CAT::ParseTX(answer) != 0;
        if (on && !networkNotes.keyed)
            networkNotes.metersThisTransmission = 0;
        networkNotes.keyed = on;
    } else if (kind == Kind::RM) {
        const CAT::IntPair meter = CAT::ParseRM(answer);
        if (meter.first >= 0 && meter.first < 16)
            networkNotes.metersThisTransmission |= 1u << meter.first;
    }
    // The new mode's width answer, or the end of the restore of its stored settings.
    const bool widthSettles = kind == Kind::SH || kind == Kind::AC;
    if (!widthSettles || !host.bandModeSettled())
        return;
    if (networkNotes.passbandMode >= 0 && networkNotes.passbandMode == host.shownMode()) {
        networkNotes.passbandMode = -1;
        chooseNetworkWidth(networkNotes.passband);
    } else if (networkNotes.passbandMode < 0) {
        networkNotes.heldWidthMode = -1;
    }
}

// ---- The server ---------------------------------------------------------------------------

void Sharing::startNetworkServer() {
    netServer = new NetServer([this] { return networkState(); },
                              [this](const Action& action) { applyNetworkAction(action); }, this);
    connect(netServer, &NetServer::transmitLimitReached, this, &Sharing::showTransmitLimitReached);
    networkStatus = new QLabel(window);
    networkStatus->setObjectName("lblNetworkStatus");
    window->statusBar()->addPermanentWidget(networkStatus);
    buildNetworkGroup();
    listenOnNetwork();
}

void Sharing::showTransmitLimitReached() {
    const int ms = netServer->transmitLimitMs();
    const std::string limit =
        ms % 60000 == 0 ? fmt::format("{:d} min", ms / 60000) : fmt::format("{:g} s", ms / 1000.0);
    window->statusBar()->showMessage(QString::fromStdString(fmt::format(
        "A program kept the transmitter keyed for {}, the transmit time limit: Corvane unkeyed it", limit)));
}

void Sharing::listenOnNetwork() {
    if (!netServer)
        return;
    const Storage::NetworkSettings settings = shownNetworkSettings();
    netServer->close();
    QString status;
    if (!settings.enabled) {
        status.clear();
    } else if (!netServer->listen(static_cast<quint16>(settings.port), settings.allInterfaces)) {
        status = netServer->portInUse()
                     ? QString::fromStdString(fmt::format(
                           "Network CAT off: port {:d} is in use (is rigctld running?)", settings.port))
                     : "Network CAT off: " + netServer->errorString();
        qCInfo(corvaneNet) << "cannot listen on port" << settings.port << ":" << netServer->errorString();
    } else if (settings.allInterfaces) {
        status =
            QString::fromStdString(fmt::format("Network CAT open to the network: port {:d}", settings.port));
    } else {
        status = QString::fromStdString(fmt::format("Network CAT: 127.0.0.1:{:d}", settings.port));
    }
    networkStatus->setText(status);
    networkStatus->setVisible(!status.isEmpty());
}
