// A radio as the XML-RPC tests and its fuzzer see it, every value reported (net/xmlrpc.h).
#pragma once

#include "net/xmlrpc.h"

// A radio tuned to 14.074 MHz USB, 2400 Hz, receiving, with every value reported.
inline XmlRpc::RigState KnownRadio() {
    XmlRpc::RigState state;
    state.frequencyA = 14074000;
    state.frequencyB = 7074000;
    state.cwTextAllowed = true;
    state.modeCode = 0x2;
    state.widthHertz = 2400;
    state.split = false;
    state.transmitting = false;
    state.sMeter = 128;
    state.powerMeter = 0;
    state.swrMeter = 0;
    state.power = 50;
    state.volume = 51;
    state.rfGain = 30;
    state.micGain = 40;
    state.notchOn = true;
    state.notchTens = 150;
    state.keyerWpm = 22;
    return state;
}
