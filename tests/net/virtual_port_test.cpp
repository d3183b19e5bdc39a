// The virtual FT-891 port: Debian's rigctl with Hamlib's FT-891 driver (-m 1036) opens it as
// the radio, while the window runs against the simulated radio; and a program writing to the
// port by hand, for what a driver does not send.
#include "net/sharing.h"
#include "tests/app/fixture.h"
#include "vport/virtual_port.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

class VirtualPortTest : public SimulatorPanelTest {
protected:
    void SetUp() override {
        meterPolling = true;
        SimulatorPanelTest::SetUp();
        // Switched on in the Network window, as the operator does.
        path = configHome.filePath("ft891");
        auto* pathEdit = window->findChild<QLineEdit*>("leVirtualPortPath");
        auto* enabled = window->findChild<QCheckBox*>("ckVirtualPort");
        ASSERT_TRUE(pathEdit && enabled);
        pathEdit->setText(path);
        enabled->setChecked(true);
        ASSERT_TRUE(window->virtualPort()->isOpen()) << window->virtualPort()->errorString().toStdString();
        ASSERT_EQ(window->virtualPort()->path(), path);
    }
    void TearDown() override {
        if (program >= 0)
            ::close(program);
        SimulatorPanelTest::TearDown();
    }

    // A program that opens the port by hand.
    void openByHand() {
        program = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(program, 0);
        ASSERT_TRUE(runEventsUntil([&] { return window->virtualPort()->programConnected(); }, 3000));
    }
    void programWrites(const std::string& bytes) {
        ASSERT_EQ(::write(program, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What the program reads until `until` has come (or the time is up).
    std::string programReads(const std::string& until) {
        std::string read;
        runEventsUntil(
            [&] {
                char chunk[256];
                for (ssize_t n; (n = ::read(program, chunk, sizeof chunk)) > 0;)
                    read.append(chunk, static_cast<std::size_t>(n));
                return read.find(until) != std::string::npos;
            },
            3000);
        return read;
    }

    QString path;
    int program = -1;
};

// Hamlib's FT-891 driver reads and sets through the port as against a radio (its opening
// reads, AI; ID; FA; FB; ST; MD0; SH0; NA0; PS; TX; IF;, all answered), the panel shows every
// change, and the meter poll goes on meanwhile.
TEST_F(VirtualPortTest, RigctlDrivesTheRadioThroughThePort) {
    const std::string before = std::to_string(CorvaneTestAccess::radio(*window).frequencyA.reported());
    QProcess rigctl;
    rigctl.setWorkingDirectory(configHome.path());
    rigctl.start("rigctl", {"-m", "1036", "-r",  path,   "-s", "38400", "f", "m", "t", "s", "F", "7074000",
                            "f",  "M",    "USB", "2400", "m",  "T",     "1", "t", "T", "0", "t"});
    ASSERT_TRUE(runEventsUntil([&] { return rigctl.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(rigctl.exitCode(), 0) << rigctl.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromLocal8Bit(rigctl.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0].toStdString(), before);
    EXPECT_EQ(lines.mid(3).join('|').toStdString(), "0|0|VFOA|7074000|USB|2400|1|0");
    for (const char* sent : {"FA007074000;", "MD02;", "SH0114;", "TX1;", "TX0;"})
        EXPECT_TRUE(simulator.hasReceived(sent)) << sent;
    EXPECT_EQ(simulator.countReceived("AI0;"), 0) << "the window's own auto-information stays on";
    EXPECT_TRUE(runEventsUntil([&] { return window->ui.VFO->text() == "7.074.000"; }, 3000));
    EXPECT_TRUE(runEventsUntil([&] { return window->ui.cbWidth->currentText() == "2400 Hz"; }, 3000))
        << window->ui.cbWidth->currentText().toStdString();
    simulator.clearReceived();
    EXPECT_TRUE(simulatorReceives("SM0;"));
}

// A program that keys the transmitter and closes the port leaves it unkeyed.
TEST_F(VirtualPortTest, ClosingThePortUnkeys) {
    openByHand();
    programWrites("TX1;");
    ASSERT_TRUE(simulatorReceives("TX1;"));
    ::close(program);
    program = -1;
    EXPECT_TRUE(simulatorReceives("TX0;"));
}

// A program that writes far faster than the line carries waits, as on a slow serial line:
// every one of its sets reaches the radio, in order, and its read is answered after them.
TEST_F(VirtualPortTest, FloodOfSetsWaitsForTheLine) {
    openByHand();
    std::string flood;
    for (int i = 0; i < 200; ++i)
        flood += i % 2 ? "FA007074000;" : "FA007075000;";
    programWrites(flood + "FA;");
    std::string read;
    ASSERT_TRUE(runEventsUntil(
        [&] {
            char chunk[256];
            for (ssize_t n; (n = ::read(program, chunk, sizeof chunk)) > 0;)
                read.append(chunk, static_cast<std::size_t>(n));
            return read.find("FA007074000;") != std::string::npos;
        },
        20000))
        << read;
    EXPECT_EQ(simulator.countReceived("FA007074000;") + simulator.countReceived("FA007075000;"), 200);
    EXPECT_EQ(read, "FA007074000;") << "the answer to the read behind the sets, and nothing else";
}

// "Programs may key the transmitter" off: the program's TX1; gets the radio's refusal, and a
// program keyed before is unkeyed when it goes off.
TEST_F(VirtualPortTest, KeyingFollowsTheTransmitSettings) {
    auto* keying = window->findChild<QCheckBox*>("ckNetworkKeying");
    ASSERT_NE(keying, nullptr);
    openByHand();
    programWrites("TX1;");
    ASSERT_TRUE(simulatorReceives("TX1;"));
    simulator.clearReceived();
    keying->setChecked(false);
    EXPECT_TRUE(simulatorReceives("TX0;"));
    simulator.clearReceived();
    programWrites("TX1;");
    EXPECT_NE(programReads("?;").find("?;"), std::string::npos);
    programWrites("ID;");
    programReads("ID0650;");
    EXPECT_FALSE(simulator.hasReceived("TX1;"));
}

struct BadLine {
    const char* name;
    std::string written;
};

class VirtualPortBadLineTest : public VirtualPortTest, public ::testing::WithParamInterface<BadLine> {};

// Whatever the program writes, it gets the radio's "?;" for it and the port goes on answering.
TEST_P(VirtualPortBadLineTest, RefusedWithQuestionMark) {
    openByHand();
    programWrites(GetParam().written);
    EXPECT_NE(programReads("?;").find("?;"), std::string::npos);
    programWrites("ID;");
    EXPECT_NE(programReads("ID0650;").find("ID0650;"), std::string::npos);
    EXPECT_FALSE(simulator.hasReceived("MX1;"));
    EXPECT_FALSE(simulator.hasReceived("PS0;"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, VirtualPortBadLineTest,
    ::testing::Values(BadLine{"RadioRefuses", "ZZ9;"}, BadLine{"ControlCharacters", "\x01\x02;"},
                      BadLine{"LowerCase", "fa;"}, BadLine{"NoSemicolon", std::string(100, 'F')},
                      BadLine{"Mox", "MX1;"}, BadLine{"PowerOff", "PS0;"}, BadLine{"UnknownRead", "QQ;"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

// The program's AI setting decides what it is sent; the window's own stays on.
TEST_F(VirtualPortTest, AutoInformationIsTheProgramsOwn) {
    openByHand();
    programWrites("AI;");
    EXPECT_NE(programReads("AI0;").find("AI0;"), std::string::npos);
    programWrites("AI1;AI;");
    EXPECT_NE(programReads("AI1;").find("AI1;"), std::string::npos);
    simulator.operate("FA007100000;");
    EXPECT_NE(programReads("FA007100000;").find("FA007100000;"), std::string::npos);
    // Its answer shows the port has taken the AI0; before the radio reports again.
    programWrites("AI0;AI;");
    ASSERT_NE(programReads("AI0;").find("AI0;"), std::string::npos);
    simulator.operate("FA007200000;");
    ASSERT_TRUE(runEventsUntil([&] { return window->ui.VFO->text() == "7.200.000"; }, 3000));
    programWrites("ID;");
    const std::string read = programReads("ID0650;");
    EXPECT_EQ(read.find("FA007200000;"), std::string::npos) << read;
    // Another AI command is refused by the port, never handed to the radio.
    programWrites("AI1+AI;");
    EXPECT_NE(programReads("?;").find("?;"), std::string::npos);
    EXPECT_FALSE(simulator.hasReceived("AI0;"));
    EXPECT_FALSE(simulator.hasReceived("AI1+AI;"));
}

} // namespace

namespace {

// `corvane --cat-port PATH`: the port is there for the run, and nothing of it is stored.
class CatPortArgumentTest : public FrontPanelTest {
protected:
    void SetUp() override {
        path = configHome.filePath("cat-port");
        Sharing::catPortForThisRun() = path;
        FrontPanelTest::SetUp();
    }
    void TearDown() override { Sharing::catPortForThisRun().clear(); }
    QString path;
};

TEST_F(CatPortArgumentTest, OpensThePortForThisRun) {
    ASSERT_TRUE(window->virtualPort()->isOpen());
    const QFileInfo link(path);
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), window->virtualPort()->devicePath());
    EXPECT_TRUE(query("select virtual_port_enabled from sharing_settings where id = 1;") ==
                std::vector<std::vector<std::string>>{{"0"}});
    window.reset();
    EXPECT_FALSE(QFileInfo(path).isSymLink()) << "the link goes with the window";
}

} // namespace
