// How the outbox's commands are handed to the port, and whether the transmitter may be keyed
// (app/port.cpp, app/link.cpp).
#pragma once

#include <QElapsedTimer>

class QTimer;

// Whether the panel (MOX) or a client (TX) may have the transmitter keyed: set as a key
// command is handed, cleared once a release has been written to the device.
struct Keying {
    bool mayBeKeyed = false;
    qint64 releaseEndsAt = -1; // handedBytes at the end of a release not yet written
    // An owed release went to a reopened device not yet known as the radio: owed again when
    // the device is refused.
    bool releaseToConfirm = false;
};

struct PortFeed {
    bool feeding = false;
    QTimer* feedTimer = nullptr;
    // Bytes handed to the port are on the line until about this time (µs on lineClock): the
    // next command is handed only when they have almost crossed it, so the device's own buffer
    // never holds more than a few commands and a release waits behind nothing.
    QElapsedTimer lineClock;
    qint64 lineBusyUntilUs = 0;
    qint64 handedBytes = 0, writtenBytes = 0; // since the port opened
    Keying catKeying, moxKeying;
};
