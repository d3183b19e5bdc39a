// The two other ways to share the radio, started with the window: the XML-RPC rig server and
// the virtual FT-891 port, with their settings in a group of the Network window. They follow
// the network's transmit settings and its "Listen on all interfaces".
#include "app/panel/look.h"
#include "net/net_server.h"
#include "net/radio_reads.h"
#include "net/sharing.h"
#include "net/xmlrpc_server.h"
#include "storage/network_settings.h"
#include "storage/sharing_settings.h"
#include "vport/virtual_port.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>
#include <QStatusBar>

#include <fmt/format.h>

namespace {
// A program's next command waits while this many of any kind wait for the radio's line.
constexpr std::size_t programCommandsAhead = 8;
} // namespace

// The read queue, the XML-RPC server and the virtual port are built before the group and status
// label. applySharingSettings, called last, uses xmlRpc, vport and sharingStatus all together.
void Sharing::startSharing() {
    // Reads go out through host.sendAsIs. The second argument is a check that holds while
    // host.windowReading() is false.
    radioReads = new RadioReads(
        host.sendAsIs, [this] { return !host.windowReading(); }, this);
    // The server gets three callbacks: one for the current shared state, one that applies a set,
    // and one that hands a CAT read to radioReads, whose answer (or nothing) reaches done.
    xmlRpc = new XmlRpcServer(
        [this] { return sharedState(); }, [this](const XmlRpc::Set& set) { applySharedSet(set); },
        [this](const std::string& read, std::function<void(std::optional<std::string>)> done) {
            radioReads->ask(read, std::move(done));
        },
        this);
    connect(xmlRpc, &XmlRpcServer::transmitLimitReached, this, [this] {
        window->statusBar()->showMessage(
            "An XML-RPC program kept the transmitter keyed for the transmit time limit: "
            "Corvane unkeyed it");
    });
    VirtualPort::Host portHost;
    portHost.known = [this](const std::string& read) { return knownAnswer(read); };
    portHost.set = [this](const std::string& command) { return virtualPortSet(command); };
    portHost.closed = [this] { releaseVirtualPort("the program closed the port"); };
    // The XML-RPC server and the virtual port share this one room check. With programCommandsAhead
    // at 8, a program's command waits while 8 or more commands of any kind wait; at 7 it goes
    // through.
    portHost.lineHasRoom = [this] { return host.commandsWaiting() < programCommandsAhead; };
    xmlRpc->setLineHasRoom(portHost.lineHasRoom);
    // The network server's allowed addresses hold here too.
    xmlRpc->setAdmits([this](const QHostAddress& peer) {
        // With no network server, only loopback peers are admitted.
        return netServer ? netServer->allowedIn(peer) : peer.isLoopback();
    });
    // The port takes portHost at construction, so every callback is filled in before this line.
    vport = new VirtualPort(portHost, *radioReads, this);
    sharingStatus = new QLabel(window);
    sharingStatus->setObjectName("lblSharingStatus");
    window->statusBar()->addPermanentWidget(sharingStatus);
    buildSharingGroup();
    applySharingSettings();
}

void Sharing::buildSharingGroup() {
    auto* group = new QGroupBox("Other programs", window);
    group->setObjectName("gpSharing");
    auto* form = new QFormLayout(group);
    ckXmlRpc = new QCheckBox("XML-RPC server for fldigi, WSJT-X (FLRig) and Log4OM", group);
    ckXmlRpc->setObjectName("ckXmlRpc");
    sbXmlRpcPort = new QSpinBox(group);
    sbXmlRpcPort->setObjectName("sbXmlRpcPort");
    // The range keeps the later cast to quint16 in listen from wrapping.
    sbXmlRpcPort->setRange(1, 65535);
    ckVirtualPort = new QCheckBox("Virtual FT-891 serial port for loggers", group);
    ckVirtualPort->setObjectName("ckVirtualPort");
    leVirtualPortPath = new QLineEdit(group);
    leVirtualPortPath->setObjectName("leVirtualPortPath");
    leVirtualPortPath->setToolTip("Programs open this path as the radio's serial port");
    form->addRow(ckXmlRpc);
    form->addRow("XML-RPC port", sbXmlRpcPort);
    ckProgramsSendCw =
        new QCheckBox("Programs may send CW text (through keyer memory 5, whose text it replaces)", group);
    ckProgramsSendCw->setObjectName("ckProgramsSendCw");
    form->addRow(ckVirtualPort);
    form->addRow("Port path", leVirtualPortPath);
    form->addRow(ckProgramsSendCw);
    // Into the Network window, above its Close button.
    if (auto* dialog = window->findChild<QDialog*>("NetworkSettings"))
        if (auto* column = qobject_cast<QBoxLayout*>(dialog->layout()))
            column->insertWidget(column->count() - 1, group);

    // Stored values are shown before the connections below are made, so filling the widgets
    // neither stores nor applies anything; the signal blockers keep the spin box and line edit
    // quiet as well.
    const Storage::SharingSettings settings = Storage::LoadSharingSettings(database);
    ShowChecked(ckXmlRpc, settings.xmlRpcEnabled);
    {
        const QSignalBlocker quiet(sbXmlRpcPort);
        sbXmlRpcPort->setValue(settings.xmlRpcPort);
    }
    ShowChecked(ckVirtualPort, settings.virtualPortEnabled);
    ShowChecked(ckProgramsSendCw, settings.programsMaySendCw);
    {
        const QSignalBlocker quiet(leVirtualPortPath);
        leVirtualPortPath->setText(QString::fromStdString(settings.virtualPortPath));
    }
    connect(ckXmlRpc, &QCheckBox::toggled, this, &Sharing::onSharingSettingsChanged);
    // editingFinished rather than valueChanged: a port typed digit by digit, 1 then 12 then 123,
    // is stored and applied once, not at each partial value.
    connect(sbXmlRpcPort, &QSpinBox::editingFinished, this, &Sharing::onSharingSettingsChanged);
    connect(ckVirtualPort, &QCheckBox::toggled, this, &Sharing::onSharingSettingsChanged);
    connect(ckProgramsSendCw, &QCheckBox::toggled, this, &Sharing::onSharingSettingsChanged);
    connect(leVirtualPortPath, &QLineEdit::editingFinished, this, &Sharing::onSharingSettingsChanged);
    // The network's settings that hold here too.
    for (QCheckBox* box : {ckNetworkAllInterfaces, ckNetworkKeying})
        if (box)
            connect(box, &QCheckBox::toggled, this, &Sharing::applySharingSettings);
    if (sbNetworkTransmitLimit)
        connect(sbNetworkTransmitLimit, qOverload<int>(&QSpinBox::valueChanged), this,
                &Sharing::applySharingSettings);
}

// Reads the widgets, not the database. The path is trimmed, so spaces around it never become part
// of the port path.
Storage::SharingSettings Sharing::shownSharingSettings() const {
    Storage::SharingSettings settings;
    settings.xmlRpcEnabled = ckXmlRpc->isChecked();
    settings.xmlRpcPort = sbXmlRpcPort->value();
    settings.virtualPortEnabled = ckVirtualPort->isChecked();
    settings.virtualPortPath = leVirtualPortPath->text().trimmed().toStdString();
    settings.programsMaySendCw = ckProgramsSendCw->isChecked();
    return settings;
}

void Sharing::onSharingSettingsChanged() {
    // Stored first, then applied, so the database holds what the servers run with.
    Storage::StoreSharingSettings(database, shownSharingSettings());
    applySharingSettings();
}

void Sharing::applySharingSettings() {
    const Storage::SharingSettings settings = shownSharingSettings();
    const Storage::NetworkSettings network = shownNetworkSettings();
    // Minutes to milliseconds: 3 minutes gives 180000.
    xmlRpc->setTransmitLimitMs(network.transmitLimitMinutes * 60 * 1000);
    xmlRpc->setKeyingAllowed(network.programsMayKey);
    // Turning off keying also drops any program on the virtual port.
    if (!network.programsMayKey)
        releaseVirtualPort("programs may no longer key the transmitter");
    QStringList status;
    // Listening only counts when it is on the shown port and the shown interfaces. If the port
    // changes from 12345 to 12346, or the interface choice changes, listening is false and listen
    // is called again.
    const bool listening = xmlRpc->isListening() && xmlRpc->port() == settings.xmlRpcPort &&
                           xmlRpc->listensOnAllInterfaces() == network.allInterfaces;
    if (!settings.xmlRpcEnabled) {
        xmlRpc->close();
    } else if (!listening &&
               !xmlRpc->listen(static_cast<quint16>(settings.xmlRpcPort), network.allInterfaces)) {
        status
            << (xmlRpc->portInUse()
                    ? QString("XML-RPC off: port %1 is in use (is flrig running?)").arg(settings.xmlRpcPort)
                    : "XML-RPC off: " + xmlRpc->errorString());
    }
    // The status shows the server's own port and interfaces as they stand after the attempt above.
    if (xmlRpc->isListening())
        status << QString("XML-RPC: %1:%2")
                      .arg(network.allInterfaces ? "all interfaces" : "127.0.0.1")
                      .arg(xmlRpc->port());
    // Called on every apply with the shown settings; openVirtualPort decides what to do with them.
    openVirtualPort(settings);
    if (vport->isOpen())
        status << "Virtual port: " + vport->path();
    sharingStatus->setText(status.join("  "));
    // The label is hidden when neither server reports anything.
    sharingStatus->setVisible(!status.isEmpty());
}
