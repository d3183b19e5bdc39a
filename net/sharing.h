#pragma once

// The programs that share the radio with the panel: the rigctld server for WSJT-X, fldigi and
// loggers, the XML-RPC rig server and the virtual FT-891 port, with their settings in the
// Network window and their state on the status bar. What the programs read comes from the
// radio's record; what they set reaches the radio through the window (Host), as the panel's
// own commands and choices, and is pending in the record until the radio reports it.

#include "cat/ft891.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class NetServer;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QSpinBox;
class QTimer;
class RadioReads;
class VirtualPort;
class XmlRpcServer;
struct sqlite3;
namespace Radio {
class RadioState;
}
namespace Rigctl {
struct RadioState;
struct Action;
} // namespace Rigctl
namespace XmlRpc {
struct RigState;
struct Set;
} // namespace XmlRpc
namespace Storage {
struct NetworkSettings;
struct SharingSettings;
} // namespace Storage

class Sharing : public QObject {
    Q_OBJECT
public:
    // What the programs need of the window, and all they reach of it.
    struct Host {
        // The radio's port is open; and the line on it is not lost.
        std::function<bool()> portOpen, lineUp;
        // A program's set, sent as the panel sends its own; false when it did not go out.
        std::function<bool(const std::string& command)> send;
        // A program's own CAT command, as it stands: it waits in the window's lane, in the order
        // given, so that a read a program sends after its set is answered after the set.
        // `handed` runs when it leaves for the port.
        std::function<bool(const std::string& command, std::function<void()> handed)> sendAsIs;
        // How many commands wait for the radio's line.
        std::function<std::size_t()> commandsWaiting;
        // The window reads the radio back or scans its memory channels: an answer to a
        // program's read would be taken for the window's own.
        std::function<bool()> windowReading;
        // The panel's mode (cbMode's index) and narrow filter, the mode code the radio last
        // reported (-1 until it has), and whether the panel's width is the current band and
        // mode's (no band/mode restore waits or is on its way).
        std::function<int()> shownMode, narrow, radioModeCode;
        std::function<bool()> bandModeSettled;
        // The operator's choices in cbMode and cbWidth, made for a program.
        std::function<void(int index)> chooseMode, chooseWidth;
    };

    // Starts the servers as the stored settings have them.
    Sharing(Radio::RadioState& radio, sqlite3* database, Host host, QMainWindow* window);
    // Before the window's port closes: what a program keyed is unkeyed while it is still there.
    ~Sharing() override;

    NetServer* networkServer() const { return netServer; }
    XmlRpcServer* xmlRpcServer() const { return xmlRpc; }
    VirtualPort* virtualPort() const { return vport; }
    // `corvane --cat-port PATH`: the virtual port at PATH for this run, whatever is stored.
    static QString& catPortForThisRun();

    // Every answer the answer table took: notes what the clients read and the record does not
    // hold, and sets a client's width once its mode's width list is in.
    void noteNetworkAnswer(Yaesu::Commands::FT891::CommandType kind, const std::string& answer);
    // Every message from the radio: the values the programs read, the answers to their reads.
    void noteSharedAnswer(const std::string& answer);
    // A client's width holds for its mode until the band/mode memory has settled: a restore
    // on its way leaves it as it is.
    bool networkWidthHolds(int modeIndex) const;

private:
    // --- the rigctld server (net/network_clients.cpp, net/network_group.cpp) ---
    // The one path by which a network client's set reaches the radio (every protocol's).
    void applyNetworkAction(const Rigctl::Action& action);
    void startNetworkServer();
    void showTransmitLimitReached();
    void listenOnNetwork();
    void buildNetworkGroup();
    Storage::NetworkSettings shownNetworkSettings() const;
    void onNetworkSettingsChanged();
    Rigctl::RadioState networkState() const;
    void setNetworkLevel(const std::string& name, double value);
    void chooseNetworkMode(const std::string& name, int passband);
    void chooseNetworkWidth(int passband);
    NetServer* netServer = nullptr;
    QLabel* networkStatus = nullptr;
    QCheckBox* ckNetworkServer = nullptr;
    QSpinBox* sbNetworkPort = nullptr;
    QCheckBox* ckNetworkAllInterfaces = nullptr;
    QSpinBox* sbNetworkTransmitLimit = nullptr;
    QCheckBox* ckNetworkKeying = nullptr;
    QLineEdit* leNetworkAllowed = nullptr;
    struct NetworkNotes {
        // A client's passband for a mode change on its way: set once the new mode's width
        // list shows and its stored settings are in.
        int passbandMode = -1; // cbMode index; -1: none waiting
        int passband = 0;
        int passbandHertz = 0; // the width it picks
        // The mode (cbMode index) whose width a client set: the band/mode memory leaves it.
        int heldWidthMode = -1;
        unsigned metersThisTransmission = 0; // bit n: RMn read since the key-up
        bool keyed = false;                  // the last TX answer said transmitting
    } networkNotes;

    // --- the XML-RPC rig server and the virtual FT-891 port (net/sharing_group.cpp,
    // net/xmlrpc_clients.cpp, vport/virtual_port_clients.cpp) ---
    void startSharing();
    void buildSharingGroup();
    Storage::SharingSettings shownSharingSettings() const;
    void onSharingSettingsChanged();
    void applySharingSettings();
    XmlRpc::RigState sharedState() const;
    void applySharedSet(const XmlRpc::Set& set);
    std::optional<std::string> knownAnswer(const std::string& read) const;
    bool virtualPortSet(const std::string& command);
    void keyVirtualPort(bool on);
    void releaseVirtualPort(const char* reason);
    void openVirtualPort(const Storage::SharingSettings& settings);
    XmlRpcServer* xmlRpc = nullptr;
    VirtualPort* vport = nullptr;
    RadioReads* radioReads = nullptr;
    QLabel* sharingStatus = nullptr;
    QCheckBox *ckXmlRpc = nullptr, *ckVirtualPort = nullptr, *ckProgramsSendCw = nullptr;
    QSpinBox* sbXmlRpcPort = nullptr;
    QLineEdit* leVirtualPortPath = nullptr;
    bool virtualPortKeyed = false;
    QTimer* virtualPortLimit = nullptr;

    Radio::RadioState& radio;
    sqlite3* database;
    Host host;
    QMainWindow* window;
};
