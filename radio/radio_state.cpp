/*
 * Keeps the radio's last known values. Line and power events first clear what is known and then
 * report the new state. forgetAll() emits changed once for each field that held a value, and only
 * after every field is cleared, so each slot sees an empty record.
 */
#include "radio/radio_state.h"

namespace Radio {

RadioState::RadioState(QObject* parent) : QObject(parent) {
    // For queued connections and signal spies.
    qRegisterMetaType<Field>("Radio::Field");
}

// With keepPower, the && skips powerOn.forget() entirely, so the power state stays. The meter,
// function, menu and memory-channel maps are each swapped for an empty one and raise one signal
// each, however many entries they held.
void RadioState::forgetAll(bool keepPower) {
    // Each field that knew something says once that it does no more.
    const std::pair<bool, Field> forgotten[] = {
        {frequencyA.forget(), Field::FrequencyA},
        {frequencyB.forget(), Field::FrequencyB},
        {mode.forget(), Field::Mode},
        {width.forget(), Field::Width},
        {band.forget(), Field::Band},
        {narrow.forget(), Field::Narrow},
        {split.forget(), Field::Split},
        {clarifier.forget(), Field::Clarifier},
        {transmitting.forget(), Field::Transmit},
        {!keepPower && powerOn.forget(), Field::Power},
        {powerWatts.forget(), Field::PowerLevel},
        {sMeter.forget(), Field::SMeter},
        {!std::exchange(meters.values_, {}).empty(), Field::Meter},
        {!std::exchange(functions.values_, {}).empty(), Field::Function},
        {!std::exchange(menu.values_, {}).empty(), Field::Menu},
        {!std::exchange(memoryChannels.values_, {}).empty(), Field::MemoryChannel},
        {vfoMemory.forget(), Field::VfoMemory},
    };
    for (const auto& [was, field] : forgotten)
        if (was)
            emit changed(field);
}

void RadioState::lineOpened() {
    forgetAll();
    report(&RadioState::line, Field::Line, Line::Open);
}

void RadioState::lineLost() {
    forgetAll();
    report(&RadioState::line, Field::Line, Line::Lost);
}

void RadioState::radioSilent() {
    report(&RadioState::line, Field::Line, Line::Silent);
}

// Power is kept through the clearing and then reported as off, so changed(Power) is emitted once.
void RadioState::poweredOff() {
    forgetAll(true);
    report(&RadioState::powerOn, Field::Power, false);
}

} // namespace Radio
