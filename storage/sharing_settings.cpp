/*
 * Loads and stores the single sharing_settings row with id 1. Loading starts from SharingSettings'
 * defaults and overwrites each field from that row when there is one; storing creates the table if
 * it is missing, then replaces the row with all five fields.
 */
#include "storage/sharing_settings.h"

#include "storage/statement.h"

#include <sqlite3.h>

namespace Storage {

namespace {

// SQLite keeps this text in the file: never edit it; later settings come as added columns.
constexpr const char* createSharingSettings =
    "CREATE TABLE IF NOT EXISTS sharing_settings (\n\tid INTEGER PRIMARY KEY,\n\txmlrpc_enabled int default "
    "1,\n\txmlrpc_port int default 12345,\n\tvirtual_port_enabled int default 0,\n\tvirtual_port_path text "
    "default '/tmp/corvane-ft891',\n\tprograms_send_cw int default 0\n);";
constexpr const char* selectSharing = "select * from sharing_settings where id = 1;";
// "insert or replace" on id 1 keeps at most one row, the one selectSharing reads.
constexpr const char* storeSharing =
    "insert or replace into sharing_settings(id, xmlrpc_enabled, xmlrpc_port, virtual_port_enabled, "
    "virtual_port_path, programs_send_cw) values(1, ?1, ?2, ?3, ?4, ?5)";

} // namespace

SharingSettings LoadSharingSettings(sqlite3* database) {
    SharingSettings settings;
    // Without a row the loop body never runs and every default stays.
    for (Statement row(database, selectSharing); row.next();) {
        settings.xmlRpcEnabled = row.integer("xmlrpc_enabled") != 0;
        const int port = row.integer("xmlrpc_port");
        // A port outside 1 to 65535 keeps the default.
        if (port > 0 && port <= 65535)
            settings.xmlRpcPort = port;
        settings.virtualPortEnabled = row.integer("virtual_port_enabled") != 0;
        // An empty path keeps the default path.
        if (const std::string path = row.text("virtual_port_path"); !path.empty())
            settings.virtualPortPath = path;
        settings.programsMaySendCw = row.integer("programs_send_cw") != 0;
    }
    return settings;
}

bool StoreSharingSettings(sqlite3* database, const SharingSettings& settings) {
    // Creating the table on each store lets the first store work on a file without it; with no
    // database it returns false before calling SQLite.
    if (!database || sqlite3_exec(database, createSharingSettings, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    return Statement(database, storeSharing,
                     {settings.xmlRpcEnabled ? 1 : 0, settings.xmlRpcPort,
                      settings.virtualPortEnabled ? 1 : 0, settings.virtualPortPath,
                      settings.programsMaySendCw ? 1 : 0})
        .run();
}

} // namespace Storage
