// What the window knows of its line to the radio beyond the port itself: a line that went
// away and is tried again (app/link.cpp), the check of a reopened device, and the heartbeat
// that finds a silent radio on an open port (app/answers/meters.cpp).
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <optional>

class QTimer;

// What the radio's device is known by (empty where the path has no USB serial number or
// /dev/serial/by-id name, as a pseudo-terminal).
struct DeviceIdentity {
    QString byId;
    QString serialNumber;
};

// One device node: its number, and its creation, which a pseudo-terminal number taken again
// by another program does not share.
struct DeviceInstance {
    quint64 device = 0, inode = 0;
    qint64 createdNs = 0;
    bool operator==(const DeviceInstance& o) const {
        return device == o.device && inode == o.inode && createdNs == o.createdNs;
    }
};

// A reopened port may now be another program's device: until it answers the power query
// only the power sequence goes out to it, and until it answers ID; as an FT-891 no set but
// the owed release.
enum class LineCheck : std::uint8_t { None, Power, Identity };

struct LineState {
    QTimer* reopenTimer = nullptr;
    QTimer* identityTimer = nullptr;
    bool lineLost = false;
    int lineLosses = 0; // a sequence's pauses started on a lost line end without sending
    LineCheck lineCheck = LineCheck::None;
    // The radio's device when it last answered, and its node then.
    DeviceIdentity radioDevice;
    std::optional<DeviceInstance> radioDeviceNode;
    // The device refused last, and why: not opened again until the path leads to another one.
    std::optional<DeviceInstance> refusedDevice;
    QString refusedBecause;
    QString refusalSaid;
    // Where udev names serial devices by their USB identity; tests use a folder of their own.
    QString serialByIdFolder = "/dev/serial/by-id";
    bool notSentSaid = false;

    // The heartbeat: the meter reads are answered, or the radio is silent.
    bool radioSilent = false;
    qint64 lastHeardAt = -1;     // on the meter clock; -1 before the first message
    qint64 unansweredSince = -1; // the first meter read not answered since the last message
    int radioSilentAfterMs = 3000;
    // A radio silent longer than this may have been changed by hand meanwhile: it is read back.
    int readBackAfterSilenceMs = 10000;
};
