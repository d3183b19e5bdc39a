// The "Network" settings: the CAT server on or off, its port, whether programs on other
// computers may reach it, whether programs may key the transmitter and for how long, in a small
// window opened from the status bar, where the server's state shows. Each change is kept in
// state.db and applied at once.
#include "app/panel/look.h"
#include "net/net_server.h"
#include "net/sharing.h"
#include "storage/network_settings.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The PTT settings and the allowed addresses take effect without a new listen: the connected
// programs stay.
void applyPttSettings(NetServer& server, const Storage::NetworkSettings& settings) {
    // Minutes become milliseconds for the server: 5 gives 5 * 60 * 1000 = 300000 ms, and 0, which
    // the spin box shows as "Off", gives 0.
    server.setTransmitLimitMs(settings.transmitLimitMinutes * 60 * 1000);
    server.setKeyingAllowed(settings.programsMayKey);
    // The server returns the entries of the list it could not read as an address or subnet; only
    // these are logged, so a typing error in one entry does not stop the others from being
    // applied.
    const QStringList wrong = server.setAllowedAddresses(QString::fromStdString(settings.allowedAddresses));
    if (!wrong.isEmpty())
        qCInfo(corvaneNet) << "not an address or subnet, left out:" << wrong.join(' ');
}

} // namespace

// Builds the dialog and its status-bar button, fills the controls from state.db, hands the stored
// PTT settings to the server, and only then connects the change handlers, so loading the stored
// values neither stores them again nor starts a new listen.
void Sharing::buildNetworkGroup() {
    // The settings pages fill the window: the group has a window of its own.
    auto* dialog = new QDialog(window);
    dialog->setObjectName("NetworkSettings");
    dialog->setWindowTitle("Network");
    auto* column = new QVBoxLayout(dialog);
    auto* group = new QGroupBox("Network", dialog);
    group->setObjectName("gpNetwork");
    auto* form = new QFormLayout(group);
    ckNetworkServer = new QCheckBox("CAT server for WSJT-X, fldigi and loggers", group);
    ckNetworkServer->setObjectName("ckNetworkServer");
    sbNetworkPort = new QSpinBox(group);
    sbNetworkPort->setObjectName("sbNetworkPort");
    // Port 0 is outside the range, so the stored or typed port is always a real TCP port.
    sbNetworkPort->setRange(1, 65535);
    ckNetworkAllInterfaces = new QCheckBox("Listen on all interfaces", group);
    ckNetworkAllInterfaces->setObjectName("ckNetworkAllInterfaces");
    ckNetworkAllInterfaces->setToolTip("Lets programs on other computers key your transmitter");
    ckNetworkKeying = new QCheckBox("Programs may key the transmitter", group);
    ckNetworkKeying->setObjectName("ckNetworkKeying");
    ckNetworkKeying->setToolTip("Off: a program's PTT command is refused; the panel still keys");
    sbNetworkTransmitLimit = new QSpinBox(group);
    sbNetworkTransmitLimit->setObjectName("sbNetworkTransmitLimit");
    sbNetworkTransmitLimit->setRange(0, Storage::NetworkSettings::maxTransmitLimitMinutes);
    sbNetworkTransmitLimit->setSuffix(" min");
    sbNetworkTransmitLimit->setSpecialValueText("Off");
    sbNetworkTransmitLimit->setKeyboardTracking(false);
    sbNetworkTransmitLimit->setToolTip("A program's PTT is released after this long");
    form->addRow(ckNetworkServer);
    form->addRow("TCP port", sbNetworkPort);
    form->addRow(ckNetworkAllInterfaces);
    form->addRow(ckNetworkKeying);
    form->addRow("Transmit time limit", sbNetworkTransmitLimit);
    leNetworkAllowed = new QLineEdit(group);
    leNetworkAllowed->setObjectName("leNetworkAllowed");
    leNetworkAllowed->setPlaceholderText("this computer only");
    leNetworkAllowed->setToolTip(
        "With all interfaces: the addresses or subnets let in besides this computer, "
        "e.g. 192.168.1.0/24 192.168.2.7");
    form->addRow("Allowed addresses", leNetworkAllowed);
    auto* clientList = new QListWidget(group);
    clientList->setObjectName("lwNetworkClients");
    // The list is kept to about six text lines tall.
    clientList->setMaximumHeight(clientList->fontMetrics().height() * 6);
    form->addRow("Connected programs", clientList);
    // Each call clears the list and rebuilds it from the server's current clients, so additions,
    // removals and a change of PTT holder all show the same way.
    const auto showClients = [this, clientList] {
        clientList->clear();
        for (const NetServer::ClientView& client : netServer->connectedClients())
            clientList->addItem(client.holdsPtt ? client.address + " (holds PTT)" : client.address);
    };
    // With clientList as the context, the connection ends when the list is destroyed, so the
    // lambda never touches a deleted widget.
    connect(netServer, &NetServer::clientsChanged, clientList, showClients);
    column->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close only hides the dialog; it stays alive under the main window, so the member pointers to
    // its controls stay valid for the handlers below.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
    column->addWidget(buttons);

    auto* open = new QPushButton("Network", window);
    open->setObjectName("pbNetwork");
    open->setFlat(true);
    open->setToolTip("The CAT server for WSJT-X, fldigi and loggers");
    window->statusBar()->addPermanentWidget(open);
    // Showing alone would leave an already open dialog behind other windows; raise and activate
    // bring it to the front.
    connect(open, &QPushButton::clicked, dialog, [dialog] {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });

    const Storage::NetworkSettings settings = Storage::LoadNetworkSettings(database);
    ShowChecked(ckNetworkServer, settings.enabled);
    {
        // The blocker lasts only for its braces, so setting the stored value emits nothing.
        const QSignalBlocker quiet(sbNetworkPort);
        sbNetworkPort->setValue(settings.port);
    }
    ShowChecked(ckNetworkAllInterfaces, settings.allInterfaces);
    ShowChecked(ckNetworkKeying, settings.programsMayKey);
    {
        const QSignalBlocker quiet(leNetworkAllowed);
        leNetworkAllowed->setText(QString::fromStdString(settings.allowedAddresses));
    }
    {
        const QSignalBlocker quiet(sbNetworkTransmitLimit);
        sbNetworkTransmitLimit->setValue(settings.transmitLimitMinutes);
    }
    // Only the PTT and address settings are applied here; no listen is started in this method.
    applyPttSettings(*netServer, settings);
    connect(ckNetworkServer, &QCheckBox::toggled, this, &Sharing::onNetworkSettingsChanged);
    connect(ckNetworkAllInterfaces, &QCheckBox::toggled, this, &Sharing::onNetworkSettingsChanged);
    // The port and the allowed addresses act on editingFinished, on Enter or leaving the field, so
    // a half-typed port such as 70 on the way to 7000 is never listened on.
    connect(sbNetworkPort, &QSpinBox::editingFinished, this, &Sharing::onNetworkSettingsChanged);
    connect(ckNetworkKeying, &QCheckBox::toggled, this, &Sharing::onNetworkSettingsChanged);
    connect(leNetworkAllowed, &QLineEdit::editingFinished, this, &Sharing::onNetworkSettingsChanged);
    // Without keyboard tracking: once per value the operator settles on.
    connect(sbNetworkTransmitLimit, qOverload<int>(&QSpinBox::valueChanged), this,
            &Sharing::onNetworkSettingsChanged);
}

Storage::NetworkSettings Sharing::shownNetworkSettings() const {
    Storage::NetworkSettings settings;
    settings.enabled = ckNetworkServer->isChecked();
    settings.port = sbNetworkPort->value();
    settings.allInterfaces = ckNetworkAllInterfaces->isChecked();
    settings.transmitLimitMinutes = sbNetworkTransmitLimit->value();
    settings.programsMayKey = ckNetworkKeying->isChecked();
    settings.allowedAddresses = leNetworkAllowed->text().simplified().toStdString();
    return settings;
}

// Every change stores the whole shown settings and applies the PTT settings; a new listen follows
// only when the server's on/off state, port or interface choice differs from what the server is
// doing.
void Sharing::onNetworkSettingsChanged() {
    const Storage::NetworkSettings settings = shownNetworkSettings();
    // Leaving the port's field without a change keeps the server and its clients as they are.
    const bool unchanged = settings.enabled
                               ? netServer->isListening() && netServer->port() == settings.port &&
                                     netServer->listensOnAllInterfaces() == settings.allInterfaces
                               : !netServer->isListening();
    // The settings are stored even when unchanged is true, so a change to keying, the limit or the
    // addresses alone is still kept.
    Storage::StoreNetworkSettings(database, settings);
    applyPttSettings(*netServer, settings);
    // For example, while listening on 7000 with the port edited to 7001, unchanged is false and
    // listenOnNetwork runs; leaving the field still at 7000 skips it and keeps the connected
    // programs.
    if (!unchanged)
        listenOnNetwork();
}
