#pragma once

// The settings of the two other ways to share the radio, in a table of their own in state.db:
// the XML-RPC rig server (fldigi, WSJT-X's "FLRig" radio, Log4OM) and the virtual FT-891 port.

#include <string>

struct sqlite3;

namespace Storage {

struct SharingSettings {
    bool xmlRpcEnabled = true;
    int xmlRpcPort = 12345; // where fldigi and Hamlib's FLRig radio look first
    // Off until the operator turns it on: a program then opens this path as the radio.
    bool virtualPortEnabled = false;
    std::string virtualPortPath = "/tmp/corvane-ft891";
    // The radio keys CW text only from a keyer memory: a program's text replaces what memory 5
    // holds, so only when the operator says so.
    bool programsMaySendCw = false;
    bool operator==(const SharingSettings& o) const {
        return xmlRpcEnabled == o.xmlRpcEnabled && xmlRpcPort == o.xmlRpcPort &&
               virtualPortEnabled == o.virtualPortEnabled && virtualPortPath == o.virtualPortPath &&
               programsMaySendCw == o.programsMaySendCw;
    }
};

// The stored settings, or the defaults when none are stored (or there is no database).
SharingSettings LoadSharingSettings(sqlite3* database);
bool StoreSharingSettings(sqlite3* database, const SharingSettings& settings);

} // namespace Storage
