// The radio's port served on the network by Debian's ser2net, in front of the simulated radio:
// the read-back and the panel over raw TCP and over RFC 2217, ser2net going and coming back, a
// stalled line, addresses that do not connect, and 0xFF bytes in the line's noise.

#include "dialogs/PortSettings.h"
#include "tests/app/fixture.h"
#include "tests/app/ser2net.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

struct NetworkCase {
    const char* name;
    Ser2net::Kind kind;
};

void PrintTo(const NetworkCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace

class Ser2netTest : public WindowTest, public ::testing::WithParamInterface<NetworkCase> {
protected:
    void SetUp() override {
        server = std::make_unique<Ser2net>(GetParam().kind, simulator.slavePath());
        ASSERT_TRUE(server->start()) << server->log().toStdString();
        storePort(server->portName().toStdString(), 38400);
        start();
        window->show();
        ASSERT_TRUE(readBackEndsOn(simulator, 30000)) << status().toStdString() << "\n" << lastTrace();
        simulator.clearReceived();
    }
    void TearDown() override {
        window.reset();
        server.reset();
    }

    QString status() const { return window->statusBar()->currentMessage(); }
    // The window's last trace lines, for a failure's message.
    std::string lastTrace() const {
        std::string text;
        for (std::size_t i = traceLines.size() > 20 ? traceLines.size() - 20 : 0; i < traceLines.size(); ++i)
            text += traceLines[i];
        return text;
    }
    bool statusSays(const QString& text, int timeoutMs = 10000) {
        return runEventsUntil([&] { return status().contains(text); }, timeoutMs);
    }
    static bool shows(const std::function<bool()>& done) { return runEventsUntil(done, 3000); }
    bool readBackAgain() {
        return simulator.waitForCommand("VX;", std::chrono::seconds(30), [] {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }) && runEventsUntil([this] { return window->isEnabled(); }, 5000);
    }

    Sim::PtyRadio simulator;
    std::unique_ptr<Ser2net> server;
};

INSTANTIATE_TEST_SUITE_P(Ser2net, Ser2netTest,
                         ::testing::Values(NetworkCase{"RawTcp", Ser2net::Kind::RawTcp},
                                           NetworkCase{"Rfc2217", Ser2net::Kind::Rfc2217}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole read-back came over the network (SetUp); the panel and the radio follow each
// other; RFC 2217 set the line's speed on ser2net's side, raw TCP left ser2net's own.
TEST_P(Ser2netTest, ReadsBackAndFollowsThePanel) {
    Corvane& w = *window;
    EXPECT_EQ(simulator.lineSpeed(), GetParam().kind == Ser2net::Kind::Rfc2217 ? 38400 : 9600);

    simulator.operate("FA007030000;");
    EXPECT_TRUE(
        shows([&] { return w.ui.VFO->text() == "7.030.000" && w.ui.cbBand->currentText() == "7.0"; }));
    simulator.operate("MD03;");
    EXPECT_TRUE(shows([&] { return w.ui.cbMode->currentText() == "CWU"; }));

    w.ui.VFO->setText("14.074");
    QTest::keyClick(w.ui.VFO, Qt::Key_Return);
    EXPECT_TRUE(
        shows([&] { return w.ui.VFO->text() == "14.074.000" && w.ui.cbBand->currentText() == "14"; }));
    EXPECT_EQ(simulator.value("FA;"), 14074000);
    const int attenuator = simulator.value("RA0;");
    w.ui.btnATT->click();
    EXPECT_TRUE(shows([&] { return simulator.value("RA0;") != attenuator; }));

    // The round trip measured on the answers is shown.
    const auto* roundTrip = w.findChild<QLabel*>("roundTrip");
    ASSERT_NE(roundTrip, nullptr);
    EXPECT_TRUE(roundTrip->text().contains(server->place() + ": ")) << roundTrip->text().toStdString();
    EXPECT_TRUE(roundTrip->text().endsWith("ms round trip")) << roundTrip->text().toStdString();
}

// ser2net stopped mid-session is said as a pulled cable is, its absence too; once it is back
// the window connects by itself, checks that the radio answers, and reads it back.
TEST_P(Ser2netTest, Ser2netStoppedAndStartedAgain) {
    server->stop();
    EXPECT_TRUE(statusSays("Lost the connection to the radio: the radio's network port at " +
                           server->place() + " closed the connection"))
        << status().toStdString();
    EXPECT_TRUE(statusSays("the radio's network port at " + server->place() + " refused the connection"))
        << status().toStdString();
    // Nothing the operator does goes anywhere meanwhile, and nothing breaks.
    window->ui.btnATT->click();
    EXPECT_TRUE(statusSays("Not connected to the radio"));

    simulator.clearReceived();
    ASSERT_TRUE(server->start());
    ASSERT_TRUE(readBackAgain()) << status().toStdString();
    const std::vector<Sim::ReceivedCommand> received = simulator.received();
    ASSERT_GE(received.size(), 3u);
    // The power query first, then the identity, before any other read.
    EXPECT_EQ(received[0].text, "aslkdfk;");
    EXPECT_EQ(received[1].text, "PS;");
    EXPECT_EQ(received[2].text, "ID;");
    if (GetParam().kind == Ser2net::Kind::Rfc2217) {
        EXPECT_EQ(simulator.lineSpeed(), 38400);
    }
}

// A line that stops dead (ser2net frozen: the connection stays, nothing comes) is taken as
// lost after the heartbeat's time, and the radio read back once the line moves again.
TEST_P(Ser2netTest, StalledLineIsDroppedAndConnectedAgain) {
    CorvaneTestAccess::radioSilentAfterMs(*window) = 1500;
    CorvaneTestAccess::meterPolling(*window) = true;
    ASSERT_TRUE(simulator.waitForCommand("SM0;", std::chrono::seconds(5),
                                         [] { QApplication::processEvents(QEventLoop::AllEvents, 5); }));
    server->pause();
    EXPECT_TRUE(statusSays("the radio's network port at " + server->place() + " does not answer"))
        << status().toStdString();
    simulator.clearReceived();
    server->resume();
    EXPECT_TRUE(readBackAgain()) << status().toStdString();
}

// 0xFF bytes in the radio's noise reach the window as bytes (undoubled on RFC 2217), are
// dropped with the rest of the noise, and the answers around them still land; a 0xFF the
// window writes reaches the radio once.
TEST_P(Ser2netTest, FfBytesInNoise) {
    Corvane& w = *window;
    // Noise is cut at ";" as the line's bytes always are: the frames with it are dropped.
    simulator.sendRaw(std::string("\xff\xff\xfe\xff;", 5));
    simulator.operate("FA007074000;");
    simulator.sendRaw(std::string("\xff\xf0;", 3));
    simulator.operate("FB014200000;");
    simulator.sendRaw(std::string("\xff\xff\xff;", 4));
    EXPECT_TRUE(shows([&] { return w.ui.VFO->text() == "7.074.000" && w.ui.VFOB->text() == "14.200.000"; }))
        << lastTrace();

    CorvaneTestAccess::port(w)->write(std::string("\xff\xffID;", 5).c_str(), 5);
    EXPECT_TRUE(simulator.waitUntil(
        [](const std::vector<Sim::ReceivedCommand>& commands) {
            return std::any_of(commands.begin(), commands.end(), [](const Sim::ReceivedCommand& c) {
                return c.text.find(std::string("\xff\xffID;", 5)) != std::string::npos;
            });
        },
        std::chrono::seconds(3), [] { QApplication::processEvents(QEventLoop::AllEvents, 5); }));

    // The line goes on as before.
    simulator.operate("FA007030000;");
    EXPECT_TRUE(shows([&] { return w.ui.VFO->text() == "7.030.000"; }));
}

// Addresses that do not connect: said in the status bar, no port dialog, tried again by
// itself; the one that refused connects once ser2net listens there.
struct UnreachableCase {
    const char* name;
    QString portName; // %1: a free port
    QString said;     // %1: the same port
};

void PrintTo(const UnreachableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreachableTest : public WindowTest, public ::testing::WithParamInterface<UnreachableCase> {};

INSTANTIATE_TEST_SUITE_P(Network, UnreachableTest,
                         ::testing::Values(
                             UnreachableCase{
                                 "Refused", "rfc2217://127.0.0.1:%1",
                                 "Waiting for the radio: the radio's network port at 127.0.0.1:%1 refused "
                                 "the connection"},
                             UnreachableCase{"UnknownHost", "tcp://no-such-radio.invalid:%1",
                                             "Waiting for the radio: the radio's network port at "
                                             "no-such-radio.invalid:%1 cannot be found: no host is known as "
                                             "no-such-radio.invalid"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnreachableTest, SaidAndTriedAgain) {
    Sim::PtyRadio simulator;
    Ser2net server(Ser2net::Kind::Rfc2217, simulator.slavePath());
    const QString name = GetParam().portName.arg(server.tcpPort());
    storePort(name.toStdString(), 38400);
    start();
    EXPECT_FALSE(dialogShown);
    const QString said = GetParam().said.arg(server.tcpPort());
    ASSERT_TRUE(runEventsUntil([&] { return window->statusBar()->currentMessage().startsWith(said); }, 10000))
        << window->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(query("select port_name from port_settings where id = 1"),
              (std::vector<std::vector<std::string>>{{name.toStdString()}}));
    if (!name.startsWith("rfc2217://127.0.0.1"))
        return;
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(readBackEndsOn(simulator, 30000)) << window->statusBar()->currentMessage().toStdString();
    window.reset();
}

// The dialog's network fields give the name state.db keeps, and show a stored one again.
TEST(PortSettingsDialog, NetworkPortNamesGoBothWays) {
    struct Case {
        const char* name;
        QString portName;
        QString host;
        int port;
        int kind; // cbNetworkKind: 0 RFC 2217, 1 raw TCP
    };
    const Case cases[] = {
        {"RFC 2217 by name", "rfc2217://shack-pi:3001", "shack-pi", 3001, 0},
        {"raw TCP by address", "tcp://192.168.1.20:2000", "192.168.1.20", 2000, 1},
        {"IPv6", "rfc2217://[fd00::7]:3001", "fd00::7", 3001, 0},
    };
    for (const Case& c : cases) {
        PortSettings dialog;
        dialog.showPortName(c.portName);
        EXPECT_TRUE(dialog.ui.gbNetwork->isChecked()) << c.name;
        EXPECT_EQ(dialog.ui.leNetworkHost->text(), c.host) << c.name;
        EXPECT_EQ(dialog.ui.sbNetworkPort->value(), c.port) << c.name;
        EXPECT_EQ(dialog.ui.cbNetworkKind->currentIndex(), c.kind) << c.name;
        EXPECT_EQ(dialog.selectedPortName(), c.portName) << c.name;
    }
    // A serial port stays in the port list; a network port needs a host before OK.
    PortSettings dialog;
    dialog.showPortName("/dev/ttyUSB0");
    EXPECT_FALSE(dialog.ui.gbNetwork->isChecked());
    EXPECT_EQ(dialog.selectedPortName(), "/dev/ttyUSB0");
    dialog.ui.gbNetwork->setChecked(true);
    EXPECT_FALSE(dialog.ui.okButton->isEnabled());
    dialog.ui.leNetworkHost->setText(" shack-pi ");
    EXPECT_TRUE(dialog.ui.okButton->isEnabled());
    EXPECT_EQ(dialog.selectedPortName(), "rfc2217://shack-pi:3001");
}

// Port Settings moves a running window from its local port to the radio behind ser2net, and
// keeps the choice.
TEST_F(FrontPanelTest, PortSettingsChoosesTheNetworkPort) {
    Sim::PtyRadio simulator;
    // The radio's menu 05-06 CAT RATE at 19200, as the operator chooses below.
    simulator.setMenuValue(506, 2);
    Ser2net server(Ser2net::Kind::Rfc2217, simulator.slavePath());
    ASSERT_TRUE(server.start());
    onDialog = [&](PortSettings& dialog) {
        dialog.ui.gbNetwork->setChecked(true);
        dialog.ui.leNetworkHost->setText("127.0.0.1");
        dialog.ui.sbNetworkPort->setValue(server.tcpPort());
        dialog.ui.comboBox_2->setCurrentText("19200");
        dialog.ui.okButton->click();
    };
    withPortDialog([this] { window->ui.pbPortSettings->click(); });
    EXPECT_TRUE(readBackEndsOn(simulator, 30000)) << window->statusBar()->currentMessage().toStdString();
    EXPECT_EQ(simulator.lineSpeed(), 19200);
    EXPECT_EQ(query("select port_name, baud_rate from port_settings where id = 1"),
              (std::vector<std::vector<std::string>>{{server.portName().toStdString(), "19200"}}));
    window.reset();
}
