// The window's side of the XML-RPC rig server and the virtual port: what they read comes from
// the radio's record, their sets go out on the radio's one line as the network's sets do.
#include "app/Corvane.h"
#include "net/radio_reads.h"
#include "net/xmlrpc_server.h"
#include "vport/virtual_port.h"

#include <QScopedValueRollback>
#include <QSerialPort>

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

XmlRpc::RigState Corvane::sharedState() const {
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
    state.lineOpen = serialPort && serialPort->isOpen() && !lineLost;
    return state;
}

// What the programs read and the answer handlers do not keep in the record yet.
void Corvane::noteSharedAnswer(const std::string& answer) {
    try {
        using Kind = CAT::CommandType;
        switch (CAT::ClassifyAnswer(answer)) {
        case Kind::ST:
            radio.report(&RadioState::split, Field::Split, CAT::ParseST(answer) != 0);
            break;
        case Kind::TX:
            radio.report(&RadioState::transmitting, Field::Transmit, CAT::ParseTX(answer) != 0);
            break;
        case Kind::SM:
            radio.report(&RadioState::sMeter, Field::SMeter, CAT::ParseSM(answer));
            break;
        case Kind::RM: {
            const CAT::IntPair reading = CAT::ParseRM(answer);
            radio.report(&RadioState::meters, Field::Meter, reading.first, reading.second);
            break;
        }
        case Kind::PC:
            radio.report(&RadioState::powerWatts, Field::PowerLevel, CAT::ParsePC(answer));
            break;
        case Kind::AG:
            radio.report(&RadioState::functions, Field::Function, Radio::FunctionKey{Kind::AG, 0},
                         CAT::ParseAG(answer));
            break;
        case Kind::RG:
            radio.report(&RadioState::functions, Field::Function, Radio::FunctionKey{Kind::RG, 0},
                         CAT::ParseRG(answer));
            break;
        case Kind::MG:
            radio.report(&RadioState::functions, Field::Function, Radio::FunctionKey{Kind::MG, 0},
                         CAT::ParseMG(answer));
            break;
        case Kind::KS:
            radio.report(&RadioState::functions, Field::Function, Radio::FunctionKey{Kind::KS, 0},
                         CAT::ParseKS(answer));
            break;
        case Kind::BP: {
            const CAT::IntPair notch = CAT::ParseBP(answer);
            radio.report(&RadioState::functions, Field::Function, Radio::FunctionKey{Kind::BP, notch.first},
                         notch.second);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
        // A garbled answer was dropped with its trace line by the dispatcher.
    }
    // The answer to a program's read goes to that program alone; everything else the radio
    // says goes to a program on the virtual port that asked for auto-information.
    if (radioReads && radioReads->take(answer))
        return;
    if (vport)
        vport->radioReported(answer);
}

// The programs' own CAT commands wait in the window's lane, in the order given, so that a
// read a program sends after its set is answered after the set.
bool Corvane::sendForProgram(const std::string& command, std::function<void()> handed) {
    return lineOpen() && queueCommand(command, std::move(handed));
}

void Corvane::applySharedSet(const XmlRpc::Set& set) {
    if (set.action && set.action->kind == Rigctl::Action::Kind::Mode && set.action->mode.empty()) {
        const QScopedValueRollback<bool> fromNetwork(sendingForNetwork, true);
        chooseNetworkWidth(set.action->passband);
    } else if (set.action) {
        applyNetworkAction(*set.action);
    } else if (set.replaceable) {
        const QScopedValueRollback<bool> fromNetwork(sendingForNetwork, true);
        sendIfOpen(set.command);
    } else {
        sendForProgram(set.command);
    }
}
