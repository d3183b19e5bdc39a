// The record of the radio follows its answers whatever page is shown, and the band/mode memory
// follows the record: a page other than General never makes the window lose or undo a report.

#include "app/pages/settings_backup.h"
#include "tests/app/fixture.h"

#include <QFile>
#include <QSignalSpy>

namespace Radio {
void PrintTo(const Width& width, std::ostream* out) {
    *out << "code " << width.code << ", " << width.hertz << " Hz";
}
} // namespace Radio

namespace {

using Access = CorvaneTestAccess;
using Rows = std::vector<std::vector<std::string>>;
using Radio::Field;

class RadioRecordTest : public FrontPanelTest {
protected:
    // 14 MHz USB at 2400 Hz, reported while the General page is shown.
    void SetUp() override {
        FrontPanelTest::SetUp();
        radioSends("IF001014074000+000000200000;SH0014;");
        ASSERT_EQ(window->ui.cbWidth->currentText(), "2400 Hz");
        ASSERT_EQ(stored(), (Rows{{"5", "1", "0", "1", "5"}}));
    }
    Rows stored() const {
        return query(
            "select band, mode, dnr_enabled, dnr_value, width_value from band_mode_settings order by id");
    }
    void showMiscPage() { window->ui.tabWidget->setCurrentWidget(window->ui.misc); }
    void showGeneralPage() { window->ui.tabWidget->setCurrentWidget(window->ui.tab); }
};

} // namespace

// The WIDTH knob turned at the radio while the Misc page is shown: the record, the hidden width
// box and the band/mode memory all take the new width, and nothing goes back to the radio.
TEST_F(RadioRecordTest, WidthReportedOnAnotherPageIsKept) {
    Corvane& w = *window;
    QSignalSpy changes(&Access::radio(w), &Radio::RadioState::changed);
    showMiscPage();
    radioSends("SH0010;");
    EXPECT_EQ(radioReceivesUntilQuiet(), "");

    const Radio::RadioState& radio = Access::radio(w);
    EXPECT_EQ(radio.line.reported(Radio::Line::Lost), Radio::Line::Open);
    ASSERT_TRUE(radio.width.known());
    EXPECT_FALSE(radio.width.pending());
    EXPECT_EQ(radio.width.reported(), (Radio::Width{10, 1950}));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<Field>(), Field::Width);
    EXPECT_EQ(stored(), (Rows{{"5", "1", "0", "1", "1"}}));
    showGeneralPage();
    EXPECT_EQ(w.ui.cbWidth->currentText(), "1950 Hz");

    // Switched off, the radio's values are unknown until it reports them again.
    radioSends("PS0;");
    EXPECT_FALSE(radio.width.known());
    EXPECT_FALSE(radio.frequencyA.known());
    ASSERT_TRUE(radio.powerOn.known());
    EXPECT_FALSE(radio.powerOn.reported());
}

// A read-back while the Misc page is shown (a reconnect, a radio back from silence) stores the
// radio's own width, so the restore at its end sends that width, not the one shown before.
TEST_F(RadioRecordTest, ReadBackOnAnotherPageRestoresTheRadiosWidth) {
    Corvane& w = *window;
    showMiscPage();
    radioSends("PS1;");
    ASSERT_EQ(radioReceives("IF;"), "IF;");
    radioSends("IF001014074000+000000200000;");
    ASSERT_EQ(radioReceives("OI;"), "OI;");
    Access::awaitRead(w, "SH0;");
    radioSends("SH0010;");
    EXPECT_EQ(radioReceives("SQ0;", 1000), "SQ0;");
    EXPECT_EQ(stored(), (Rows{{"5", "1", "0", "1", "1"}}));

    Access::awaitRead(w, "VX;");
    radioSends("VX0;");
    EXPECT_EQ(radioReceives("AC;", 1000), "RL001;SH0110;AC;");
    radioSends("AC000;");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(Access::radio(w).width.reported().hertz, 1950);
}

// A frequency report for another band while the Misc page is shown (the radio's own BAND key,
// or a network client tuning it) moves Band and brings that band's stored settings.
TEST_F(RadioRecordTest, FrequencyOnAnotherBandWhileAnotherPageIsShownAppliesItsMemory) {
    Corvane& w = *window;
    execute("insert into band_mode_settings(band, mode, dnr_enabled, dnr_value, width_value) "
            "values(3, 1, 1, 12, 3);");
    showMiscPage();
    radioSends("FA007074000;");
    ASSERT_EQ(radioReceives("IF;", 1000), "IF;");
    radioSends("IF001007074000+000000200000;");
    EXPECT_EQ(radioReceives("AC;", 1000), "RL012;SH0112;NR01;AC;");
    EXPECT_EQ(w.ui.cbBand->currentText(), "7.0");
    EXPECT_EQ(Access::radio(w).band.reported(), 3);
    radioSends("AC000;SH0012;RL012;NR01;");
    EXPECT_EQ(Access::restore(w).phase(), BandModeRestore::Phase::Idle);
    EXPECT_EQ(query("select band, mode, width_value from band_mode_settings order by band"),
              (Rows{{"3", "1", "3"}, {"5", "1", "5"}}));
}

// A mode change still waiting for its width report when the radio is switched off is over:
// a late width report restores nothing, and neither does the wait's time-out.
TEST_F(RadioRecordTest, PowerOffEndsAModeChangesWait) {
    Corvane& w = *window;
    execute("insert into band_mode_settings(band, mode, dnr_enabled, dnr_value, width_value) "
            "values(5, 3, 1, 9, 2);");
    playReadBackEnd("IF001014074000+000000200000;");
    ASSERT_EQ(radioReceives("AC;", 1000), "RL001;SH0114;AC;");
    radioSends("AC000;");
    ASSERT_TRUE(w.isEnabled());
    focus(w.ui.cbMode);
    emit w.ui.cbMode->activated(3);
    ASSERT_EQ(radioReceives("MD03;", 1000), "EX07071;MD03;");
    EXPECT_EQ(Access::restore(w).phase(), BandModeRestore::Phase::WaitingForWidth);
    radioSends("PS0;");
    EXPECT_EQ(Access::restore(w).phase(), BandModeRestore::Phase::Idle);
    radioSends("SH0012;");
    EXPECT_EQ(radioReceivesUntilQuiet(1200), "");
}

// The panel follows the record: a clarifier offset reported while another page is shown
// shows at once and sends nothing; a radio switched off leaves the last offset on show.
TEST_F(RadioRecordTest, ClarifierLabelFollowsTheRecord) {
    Corvane& w = *window;
    showMiscPage();
    radioSends("IF001014074000-002000200000;");
    EXPECT_EQ(radioReceivesUntilQuiet(), "");
    EXPECT_EQ(Access::radio(w).clarifier.reported(), (Radio::Clarifier{false, -20}));
    EXPECT_EQ(w.ui.lblClarifierValue->text(), "-20Hz");
    radioSends("PS0;");
    EXPECT_FALSE(Access::radio(w).clarifier.known());
    EXPECT_EQ(w.ui.lblClarifierValue->text(), "-20Hz");
}

// The meter reads the record, not the power button: it polls the S-meter while the radio is
// on and receives, the transmit meter while the radio reports itself transmitting, and nothing
// once the operator has switched the radio off. The TX answers themselves send nothing.
TEST_F(RadioRecordTest, MeterPollFollowsTheRecord) {
    Corvane& w = *window;
    Access::meterType(w) = 1; // the ALC meter while transmitting: RM4
    Access::radio(w).report(&Radio::RadioState::powerOn, Field::Power, true);
    Access::meterPolling(w) = true;
    EXPECT_EQ(radioReceives("SM0;", 1000), "SM0;");
    radioSends("SM0010;TX1;");
    EXPECT_TRUE(Access::radio(w).transmitting.reported());
    EXPECT_EQ(radioReceives("RM4;", 1000), "RM4;");
    radioSends("RM4050;TX0;");
    EXPECT_FALSE(Access::radio(w).transmitting.reported(true));
    EXPECT_EQ(radioReceives("SM0;", 1000), "SM0;");
    Access::meterPolling(w) = false;
    radioSends("SM0010;");
    EXPECT_EQ(radioReceivesUntilQuiet(300), "");
}

// The backup file holds the menu values of the record: a value the radio reports while
// another page is shown is saved as reported, a later report replaces it, and nothing goes
// back to the radio. Switched off, the radio has reported nothing to save.
TEST_F(RadioRecordTest, BackupFileFollowsTheRecord) {
    Corvane& w = *window;
    const QString file = configHome.filePath("settings.json");
    const auto saved = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    };
    radioSends("EX0513-05;");
    EXPECT_EQ(radioReceivesUntilQuiet(), "");
    EXPECT_EQ(Access::radio(w).menu[513].reported(), "-05");
    ASSERT_TRUE(w.settingsBackup()->saveSettingsTo(file));
    EXPECT_NE(saved().find(R"("value": -5)"), std::string::npos) << saved();

    showMiscPage();
    radioSends("EX0513+15;");
    EXPECT_EQ(radioReceivesUntilQuiet(), "");
    ASSERT_TRUE(w.settingsBackup()->saveSettingsTo(file));
    EXPECT_NE(saved().find(R"("value": 15)"), std::string::npos) << saved();

    radioSends("PS0;");
    EXPECT_FALSE(w.settingsBackup()->saveSettingsTo(configHome.filePath("off.json")));
}

// A memory channel the radio reports lands in the record whatever is open, and sends nothing
// while the radio is not on that channel; the editor's rows are the record's channels.
TEST_F(RadioRecordTest, MemoryChannelsFollowTheRecord) {
    Corvane& w = *window;
    radioSends("MT001007074000+000000C000001FT8 40M     ;");
    EXPECT_EQ(radioReceivesUntilQuiet(), "");
    const Radio::Value<Yaesu::Commands::FT891::ChannelRecord>& one = Access::radio(w).memoryChannels[1];
    ASSERT_TRUE(one.known());
    EXPECT_EQ(one.reported().frequency, 7074000);
    EXPECT_EQ(one.reported().mode, 0xC);
    EXPECT_FALSE(Access::radio(w).memoryChannels[2].known());
    radioSends("PS0;");
    EXPECT_FALSE(Access::radio(w).memoryChannels[1].known());
}

// MOX is the operator's set of the transmitter: pending, and read back as set, until the
// radio's TX answer confirms it; what the radio reports then stands, and the answer sends
// nothing. A radio switched off leaves the transmitter unknown.
TEST_F(RadioRecordTest, MoxIsPendingUntilTheRadioReportsTheTransmitter) {
    Corvane& w = *window;
    const Radio::Value<bool>& transmitting = Access::radio(w).transmitting;
    w.ui.ckMox->setChecked(true);
    EXPECT_EQ(radioReceives("MX1;", 1000), "MX1;");
    EXPECT_TRUE(transmitting.pending());
    EXPECT_FALSE(transmitting.known());
    EXPECT_EQ(transmitting.read(), std::optional<bool>(true));

    radioSends("TX1;");
    EXPECT_EQ(radioReceivesUntilQuiet(), "");
    EXPECT_FALSE(transmitting.pending());
    EXPECT_TRUE(transmitting.reported(false));

    w.ui.ckMox->setChecked(false);
    EXPECT_EQ(radioReceives("MX0;", 1000), "MX0;");
    EXPECT_TRUE(transmitting.pending());
    EXPECT_EQ(transmitting.read(), std::optional<bool>(false));
    EXPECT_TRUE(transmitting.reported(false));
    radioSends("TX0;");
    EXPECT_FALSE(transmitting.pending());
    EXPECT_EQ(transmitting.read(), std::optional<bool>(false));

    w.ui.ckMox->setChecked(true);
    EXPECT_EQ(radioReceives("MX1;", 1000), "MX1;");
    radioSends("PS0;");
    EXPECT_FALSE(transmitting.known());
    EXPECT_FALSE(transmitting.pending());
}

// The VFO/memory state of the IF answer is the record's: a frequency report goes where it says.
TEST_F(RadioRecordTest, FrequencyGoesWhereTheRecordsVfoStateSays) {
    Corvane& w = *window;
    showMiscPage();
    radioSends("IF001014074000+000000210000;");
    EXPECT_EQ(radioReceives("MT001;", 1000), "MT001;");
    EXPECT_EQ(Access::radio(w).vfoMemory.reported(), 1);
    radioSends("FA007030000;");
    EXPECT_EQ(w.ui.VFOB->text(), "7.030.000");
    EXPECT_FALSE(Access::radio(w).frequencyA.reported() == 7030000u);
}
