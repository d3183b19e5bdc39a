// The virtual FT-891 port's program: the reads the record answers at once, its sets, its
// keying under the network's transmit settings, and the port's opening.
#include "app/trace.h"
#include "net/rigctl.h"
#include "net/sharing.h"
#include "radio/radio_state.h"
#include "storage/network_settings.h"
#include "storage/sharing_settings.h"
#include "vport/virtual_port.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <fmt/format.h>

// Reads the record answers as the radio would, when the radio has reported the value.
std::optional<std::string> Sharing::knownAnswer(const std::string& read) const {
    const auto reported = [](const auto& value) { return value.known() && !value.pending(); };
    if (read == "FA;" && reported(radio.frequencyA))
        return fmt::format("FA{:09d};", radio.frequencyA.reported());
    if (read == "FB;" && reported(radio.frequencyB))
        return fmt::format("FB{:09d};", radio.frequencyB.reported());
    if (read == "MD0;" && reported(radio.mode))
        return fmt::format("MD0{:X};", radio.mode.reported());
    if (read == "SM0;" && reported(radio.sMeter))
        return fmt::format("SM0{:03d};", radio.sMeter.reported());
    if (read == "ID;")
        return std::string("ID0650;");
    return std::nullopt;
}

// TX from the port follows the network's transmit settings; MX and PS are the operator's.
bool Sharing::virtualPortSet(const std::string& command) {
    if (command.compare(0, 2, "MX") == 0 || command.compare(0, 2, "PS") == 0)
        return false;
    if (command.compare(0, 2, "TX") == 0) {
        if (command != "TX0;" && command != "TX1;")
            return false;
        const bool on = command == "TX1;";
        if (on && !shownNetworkSettings().programsMayKey)
            return false;
        Rigctl::Action ptt;
        ptt.kind = Rigctl::Action::Kind::Ptt;
        ptt.on = on;
        applyNetworkAction(ptt);
        keyVirtualPort(on);
        return true;
    }
    return host.sendAsIs(command, {});
}

// The program keyed or unkeyed the transmitter. The transmit time limit runs from its key-up.
void Sharing::keyVirtualPort(bool on) {
    virtualPortKeyed = on;
    if (!virtualPortLimit) {
        virtualPortLimit = new QTimer(this);
        virtualPortLimit->setSingleShot(true);
        connect(virtualPortLimit, &QTimer::timeout, this, [this] {
            if (!virtualPortKeyed)
                return;
            releaseVirtualPort("the transmit time limit ran out");
            window->statusBar()->showMessage(
                "A program on the virtual port kept the transmitter keyed for the "
                "transmit time limit: Corvane unkeyed it");
        });
    }
    const int minutes = shownNetworkSettings().transmitLimitMinutes;
    if (!on || minutes <= 0)
        virtualPortLimit->stop();
    else if (!virtualPortLimit->isActive())
        virtualPortLimit->start(minutes * 60 * 1000);
}

void Sharing::releaseVirtualPort(const char* reason) {
    if (!virtualPortKeyed)
        return;
    Trace(fmt::format("virtual port: PTT released: {:s}\r\n", reason));
    Rigctl::Action release;
    release.kind = Rigctl::Action::Kind::Ptt;
    release.on = false;
    applyNetworkAction(release);
    keyVirtualPort(false);
}

// The port as the settings (or this run's --cat-port) have it.
void Sharing::openVirtualPort(const Storage::SharingSettings& settings) {
    const QString path = !catPortForThisRun().isEmpty() ? catPortForThisRun()
                         : settings.virtualPortEnabled  ? QString::fromStdString(settings.virtualPortPath)
                                                        : QString();
    if (path == vport->path() && vport->isOpen())
        return;
    releaseVirtualPort("the virtual port closes");
    vport->close();
    if (!path.isEmpty() && !vport->open(path))
        window->statusBar()->showMessage("Virtual port off: " + vport->errorString());
}
