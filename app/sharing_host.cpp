// The window's side of the programs that share the radio (net/sharing.h): what they reach of
// the window, and the servers they listen on, for the tests.
#include "app/Corvane.h"
#include "net/sharing.h"

#include <QScopedValueRollback>

void Corvane::startSharing() {
    Sharing::Host host;
    host.portOpen = [this] { return serialPort && serialPort->isOpen(); };
    host.lineUp = [this] { return serialPort && serialPort->isOpen() && !lineState.lineLost; };
    // What the window sends for a client's set goes in the network's lane of the outbox: the
    // set itself, and what the panel's choices made for the client send.
    host.send = [this](const std::string& command) {
        const QScopedValueRollback<bool> fromNetwork(sendingForNetwork, true);
        return sendIfOpen(command);
    };
    host.chooseMode = [this](int index) {
        const QScopedValueRollback<bool> fromNetwork(sendingForNetwork, true);
        chooseMode(index);
    };
    host.chooseWidth = [this](int index) {
        const QScopedValueRollback<bool> fromNetwork(sendingForNetwork, true);
        chooseWidth(index);
    };
    host.sendAsIs = [this](const std::string& command, std::function<void()> handed) {
        return lineOpen() && queueCommand(command, std::move(handed));
    };
    host.commandsWaiting = [this] { return outbox.size(); };
    host.windowReading = [this] { return readBackInProgress || memoryScanActive; };
    host.shownMode = [this] { return currentModeIndex; };
    host.narrow = [this] { return narrowOn; };
    host.radioModeCode = [this] { return radioModeCode; };
    host.bandModeSettled = [this] { return bandModeSettled(); };
    sharing = new Sharing(radio, database, std::move(host), this);
}

NetServer* Corvane::networkServer() const {
    return sharing->networkServer();
}

XmlRpcServer* Corvane::xmlRpcServer() const {
    return sharing->xmlRpcServer();
}

VirtualPort* Corvane::virtualPort() const {
    return sharing->virtualPort();
}
