/*
 * Offers the serial port and its speed, or a port on the network, and turns the choice back into
 * one port name string. The constructor fills the port list and the speed list and ties the
 * network group and host field to which controls are usable. showPortName spreads a stored name
 * over either the network fields or the port list, and selectedPortName rebuilds a name from
 * whichever is ticked.
 */
#include "dialogs/PortSettings.h"

#include "app/radio_link.h"

#include <QDir>

PortSettings::PortSettings(QWidget* parent) : QDialog(parent), ports(QSerialPortInfo::availablePorts()) {
    ui.setupUi(this);
    // The platform's own names come first, then the paths under the by-id folder.
    ui.comboBox->addItems(portNames(ports, "/dev/serial/by-id"));
    for (qint32 rate : radioSpeeds(QSerialPortInfo::standardBaudRates()))
        ui.comboBox_2->addItem(QString::number(rate));
    // A port on the network needs a host; the serial port list is not used meanwhile.
    const auto showChoice = [this] {
        const bool network = ui.gbNetwork->isChecked();
        ui.comboBox->setEnabled(!network);
        ui.okButton->setEnabled(!network || !ui.leNetworkHost->text().trimmed().isEmpty());
    };
    connect(ui.gbNetwork, &QGroupBox::toggled, this, showChoice);
    connect(ui.leNetworkHost, &QLineEdit::textChanged, this, showChoice);
}

void PortSettings::showPortName(const QString& name) {
    const std::optional<RadioLink::NetworkAddress> network = RadioLink::networkAddress(name);
    ui.gbNetwork->setChecked(network.has_value());
    if (!network) {
        ui.comboBox->setCurrentText(name);
        return;
    }
    ui.leNetworkHost->setText(network->host);
    ui.sbNetworkPort->setValue(network->port);
    // Index 0 stands for RFC 2217 and index 1 for every other kind; selectedPortName reads the
    // index back the same way.
    ui.cbNetworkKind->setCurrentIndex(network->kind == RadioLink::Kind::Rfc2217 ? 0 : 1);
}

QStringList PortSettings::portNames(const QList<QSerialPortInfo>& ports, const QString& byIdFolder) {
    QStringList names;
    for (const QSerialPortInfo& port : ports)
        names << port.portName();
    const QDir byId(byIdFolder);
    // Entries are sorted by name; a folder that does not exist lists nothing, so only the
    // platform's names remain.
    for (const QString& entry : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        names << byId.filePath(entry);
    return names;
}

QList<qint32> PortSettings::radioSpeeds(const QList<qint32>& standard) {
    QList<qint32> speeds;
    for (qint32 rate : standard)
        if (rate >= 4800 && rate <= 38400 && rate != 14400)
            speeds << rate;
    return speeds;
}

// Blanks around a typed path are never part of a device's name.
QString PortSettings::selectedPortName() const {
    if (ui.gbNetwork->isChecked())
        return RadioLink::networkName(
            ui.cbNetworkKind->currentIndex() == 0 ? RadioLink::Kind::Rfc2217 : RadioLink::Kind::RawTcp,
            ui.leNetworkHost->text().trimmed(), static_cast<quint16>(ui.sbNetworkPort->value()));
    return ui.comboBox->currentText().trimmed();
}

int PortSettings::selectedBaudRate() const {
    // A text that is not a number, such as an empty list's, gives 0.
    return ui.comboBox_2->currentText().toInt();
}
