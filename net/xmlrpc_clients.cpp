// The XML-RPC rig server's and the virtual port's clients: what they read comes from the
// radio's record, their sets go out on the radio's one line as the network's sets do.
#include "net/radio_reads.h"
#include "net/sharing.h"
#include "net/xmlrpc_server.h"
#include "radio/radio_state.h"
#include "vport/virtual_port.h"

#include <QCheckBox>

#include <fmt/format.h>

namespace CAT = Yaesu::Commands::FT891;
using Radio::Field;
using Radio::RadioState;

namespace {

// The meters of the RM read that the programs ask for.
constexpr int powerMeter = 5;
constexpr int swrMeter = 6;

template <typename T> std::optional<T> readOf(const Radio::Value<T>& value) {
    return value.read();
}

} // namespace

XmlRpc::RigState Sharing::sharedState() const {
    XmlRpc::RigState state;
    if (const auto hz = readOf(radio.frequencyA))
        state.frequencyA = *hz;
    if (const auto hz = readOf(radio.frequencyB))
        state.frequencyB = *hz;
    state.modeCode = readOf(radio.mode);
    if (const auto width = readOf(radio.width))
        state.widthHertz = width->hertz;
    state.split = readOf(radio.split);
    state.transmitting = readOf(radio.transmitting);
    state.sMeter = readOf(radio.sMeter);
    state.powerMeter = radio.meters[powerMeter].read();
    state.swrMeter = radio.meters[swrMeter].read();
    state.power = readOf(radio.powerWatts);
    state.volume = radio.functions[{CAT::CommandType::AG, 0}].read();
    state.rfGain = radio.functions[{CAT::CommandType::RG, 0}].read();
    state.micGain = radio.functions[{CAT::CommandType::MG, 0}].read();
    if (const auto on = radio.functions[{CAT::CommandType::BP, 0}].read())
        state.notchOn = *on != 0;
    state.notchTens = radio.functions[{CAT::CommandType::BP, 1}].read();
    state.keyerWpm = radio.functions[{CAT::CommandType::KS, 0}].read();
    state.lineOpen = host.lineUp();
    state.cwTextAllowed = ckProgramsSendCw && ckProgramsSendCw->isChecked();
    return state;
}

void Sharing::noteSharedAnswer(const std::string& answer) {
    // The answer to a program's read goes to that program alone; everything else the radio
    // says goes to a program on the virtual port that asked for auto-information.
    if (radioReads && radioReads->take(answer))
        return;
    if (vport)
        vport->radioReported(answer);
}

void Sharing::applySharedSet(const XmlRpc::Set& set) {
    if (set.action && set.action->kind == Rigctl::Action::Kind::Mode && set.action->mode.empty())
        chooseNetworkWidth(set.action->passband);
    else if (set.action)
        applyNetworkAction(*set.action);
    else if (set.replaceable)
        host.send(set.command);
    else
        host.sendAsIs(set.command, {});
}
