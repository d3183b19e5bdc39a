// The radio's reports of frequencies, VFO/memory state, mode, band and width on the panel.

#include "tests/app/fixture.h"

#include <fmt/format.h>

#include <optional>

namespace {

using Access = CorvaneTestAccess;

// An IF (or OI) answer: channel field, frequency, clarifier offset, mode code, VFO/memory.
std::string information(const char* mnemonic, int hertz, int clarifier = 0, int mode = 2, int vfoMemory = 0,
                        const char* channel = "001") {
    // Fixed widths: a nine-digit zero-padded frequency, a signed four-digit clarifier and the mode
    // as one hex digit. E.g. information("IF", 14074000) gives "IF001014074000+000000200000;", and
    // a clarifier of -20 gives "-0020".
    return fmt::format("{}{}{:09}{:+05}00{:X}{}0000;", mnemonic, channel, hertz, clarifier, mode, vfoMemory);
}

// The radio reports, and the window's writes in reply are collected (replyTo).
class AnswerTest : public FrontPanelTest {};

} // namespace

TEST_F(AnswerTest, FrequencyAnswersGoWhereTheVfoStateSays) {
    struct Case {
        const char* name;
        int vfoMemory; // the radio's VFO/memory state, as its IF answer gave it
        const char* answer;
        const char* vfo;  // VFO line afterwards
        const char* vfoB; // VFOB line afterwards
        const char* sent;
    };
    const Case cases[] = {
        {"VFO A asks for the mode and band", 0, "FA014074000;", "14.074.000", "-", "IF;"},
        {"a memory shown: VFO A goes below", 1, "FA014074000;", "-", "14.074.000", "IF;"},
        {"below one megahertz", 0, "FA000500000;", "0.500.000", "-", "IF;"},
        {"top of the range", 0, "FA056000000;", "56.000.000", "-", "IF;"},
        {"VFO B", 0, "FB007074000;", "-", "7.074.000", ""},
        {"a negative frequency is dropped", 0, "FA-00000010;", "-", "-", ""},
        {"a garbled frequency is dropped", 0, "FAabc;", "-", "-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The VFO/memory state is put straight into the radio state, so the reply holds only what
        // the FA or FB answer brings about.
        Access::radio(*window).report(&Radio::RadioState::vfoMemory, Radio::Field::VfoMemory, c.vfoMemory);
        // Both lines are reset to "-", so a line the answer leaves alone still reads "-".
        window->ui.VFO->setText("-");
        window->ui.VFOB->setText("-");
        // Per the table, a valid FA answer makes the window read IF;, while FB and malformed
        // answers send nothing.
        EXPECT_EQ(replyTo(c.answer), c.sent);
        EXPECT_EQ(window->ui.VFO->text(), c.vfo);
        EXPECT_EQ(window->ui.VFOB->text(), c.vfoB);
    }
    // While stored band settings are on their way, FA answers ask for nothing.
    Access::restoreMovedBand(*window);
    // FA answers that are otherwise valid now send nothing, as the table showed IF; for the same
    // kind of answer.
    EXPECT_EQ(replyTo("FA007074000;"), "");
}

TEST_F(AnswerTest, InformationAnswerShowsTheVfoOrMemoryState) {
    struct Case {
        const char* name;
        int vfoMemory;
        const char* channel;
        const char* vfoType;
        const char* labelB;
        const char* sent;
    };
    const Case cases[] = {
        {"VFO", 0, "001", "A", "B", ""},
        {"memory channel", 1, "012", "M12", "-", "MT012;"},
        {"programmable scan channel", 1, "P3U", "M105", "-", "MTP3U;"},
        {"emergency channel", 1, "EMG", "M600", "-", "MTEMG;"},
        {"memory tune", 2, "012", "MT", "-", ""},
        {"quick memory bank", 3, "007", "QMB 007", "-", ""},
        {"quick memory tune", 4, "007", "QMT", "-", ""},
        {"programmable scan", 5, "001", "PMS", "-", ""},
        {"home channel", 6, "001", "HOME", "-", ""},
        {"unknown state keeps the label", 7, "001", "?", "-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both labels start from texts that no case expects except the unknown state, so a label
        // left unchanged shows as "?" or "-".
        window->ui.VFOType->setText("?");
        window->ui.lblB->setText("-");
        // Memory, scan and emergency channels make the window read that channel as MT plus the
        // channel field, e.g. "012" gives MT012;; the other states send nothing.
        EXPECT_EQ(replyTo(information("IF", 14074000, 0, 2, c.vfoMemory, c.channel)), c.sent);
        EXPECT_EQ(window->ui.VFOType->text(), c.vfoType);
        EXPECT_EQ(window->ui.lblB->text(), c.labelB);
        EXPECT_EQ(window->ui.VFO->text(), "14.074.000");
    }

    // The clarifier offset, in hertz.
    const std::pair<int, const char*> offsets[] = {
        {-20, "-20Hz"}, {0, "0Hz"}, {150, "150Hz"}, {-9999, "-9999Hz"}};
    for (const auto& [offset, text] : offsets) {
        // Each offset fills the four digits after the sign, e.g. -9999 as "-9999", and the label
        // shows it without padding or a plus sign.
        replyTo(information("IF", 7074000, offset));
        EXPECT_EQ(window->ui.lblClarifierValue->text(), text) << offset;
    }
}

TEST_F(AnswerTest, BandLookupAtTheBandEdges) {
    const std::pair<int, const char*> cases[] = {
        {30000, "GEN"},   {1799999, "GEN"},  {1800000, "1.8"},  {2000000, "1.8"},  {2000001, "GEN"},
        {3500000, "3.5"}, {4000000, "3.5"},  {5300000, "5.0"},  {5405000, "5.0"},  {5405001, "GEN"},
        {6999999, "GEN"}, {7000000, "7.0"},  {7300000, "7.0"},  {7300001, "GEN"},  {10100000, "10"},
        {10150000, "10"}, {14000000, "14"},  {14350000, "14"},  {14350001, "GEN"}, {18068000, "18"},
        {18168000, "18"}, {21000000, "21"},  {21450000, "21"},  {24890000, "24"},  {24990000, "24"},
        {28000000, "28"}, {29700000, "28"},  {29700001, "GEN"}, {49999999, "GEN"}, {50000000, "50"},
        {54000000, "50"}, {54000001, "GEN"},
    };
    // The pairs sit at each edge: both ends of a band are inclusive, e.g. 1800000 and 2000000 give
    // 1.8, while 1799999 and 2000001 give GEN.
    for (const auto& [hertz, band] : cases) {
        replyTo(information("IF", hertz));
        EXPECT_EQ(window->ui.cbBand->currentText(), band) << hertz;
    }

    // A held mouse button leaves the band as it is; a hidden band box (another page shown)
    // follows the radio all the same.
    pressMouse();
    // The last table case left GEN, so GEN after the press shows that the IF answer moved no band
    // while the button was held.
    replyTo(information("IF", 7074000));
    EXPECT_EQ(window->ui.cbBand->currentText(), "GEN");
    releaseMouse();
    window->ui.cbBand->hide();
    replyTo(information("IF", 7074000));
    EXPECT_EQ(window->ui.cbBand->currentText(), "7.0");
    window->ui.cbBand->show();
    replyTo(information("IF", 14074000));
    EXPECT_EQ(window->ui.cbBand->currentText(), "14");
}

TEST_F(AnswerTest, OppositeInformationShowsVfoB) {
    // An IF answer first sets the band to 14, so the OI answer's 7 MHz shows on VFOB without
    // moving the band.
    replyTo(information("IF", 14074000));
    EXPECT_EQ(replyTo(information("OI", 7074000)), "");
    EXPECT_EQ(window->ui.VFOB->text(), "7.074.000");
    EXPECT_EQ(window->ui.cbBand->currentText(), "14");

    // With VFO B on VFO A's frequency, its report looks the band up again.
    replyTo(information("OI", 14074000));
    // Index 0 moves the box off 14; the second OI answer at the same 14.074 MHz brings it back, so
    // the lookup runs even when VFO B's frequency is unchanged.
    window->ui.cbBand->setCurrentIndex(0);
    replyTo(information("OI", 14074000));
    EXPECT_EQ(window->ui.cbBand->currentText(), "14");
}

TEST_F(AnswerTest, ModeAnswersPickTheModeByTheSideband) {
    struct Case {
        const char* name;
        int modeCode;
        int bfo; // of the mode's family
        const char* mode;
        bool widthEnabled, widthLabelEnabled, voxShown;
        std::optional<bool> zeroInShown; // nothing: left as it was
    };
    const Case cases[] = {
        {"LSB", 0x1, 1, "LSB", true, true, true, false},
        {"USB", 0x2, 0, "USB", true, true, true, false},
        {"SSB", 0x2, 2, "SSB", true, true, true, false},
        {"CW lower", 0x3, 1, "CWL", true, true, false, true},
        {"CW upper", 0x7, 0, "CWU", true, true, false, true},
        {"CW", 0x3, 2, "CW", true, true, false, true},
        {"RTTY lower", 0x6, 1, "R-L", true, true, true, false},
        {"RTTY upper", 0x9, 0, "R-U", true, true, true, false},
        {"DATA lower", 0x8, 1, "D-L", true, true, true, false},
        {"DATA upper", 0xC, 0, "D-U", true, false, true, false},
        {"FM", 0x4, 0, "FM", false, false, true, std::nullopt},
        {"AM", 0x5, 0, "AM", false, false, true, std::nullopt},
        {"FM narrow", 0xB, 0, "FM-N", false, false, true, std::nullopt},
        {"AM narrow", 0xD, 0, "AM-N", false, false, true, std::nullopt},
    };
    Corvane& w = *window;
    for (const Case& c : cases) {
        // Each case runs twice, with the zero-in button first hidden and then shown.
        for (bool zeroInBefore : {false, true}) {
            SCOPED_TRACE(c.name);
            // All four families get the same value, so whichever family the mode code belongs to
            // sees c.bfo: in the table, 1 gives the lower name, 0 the upper and 2 the plain one.
            Access::ssbBfo(w) = Access::cwBfo(w) = Access::rttyBfo(w) = Access::dataBfo(w) = c.bfo;
            // A different mode first, so the first MD answer changes the mode. The second answer
            // comes with the mode already shown and checks that the answer itself sets the zero-in
            // button, or for FM and AM leaves it as the test set it.
            w.ui.cbMode->setCurrentIndex(13);
            // E.g. code 0xC gives "MD0C;".
            replyTo(fmt::format("MD0{:X};", c.modeCode));
            w.ui.bnZeroIn->setVisible(zeroInBefore);
            replyTo(fmt::format("MD0{:X};", c.modeCode));
            EXPECT_EQ(w.ui.cbMode->currentText(), c.mode);
            EXPECT_EQ(w.ui.cbWidth->isEnabled(), c.widthEnabled);
            EXPECT_EQ(w.ui.lbcbWidth->isEnabled(), c.widthLabelEnabled);
            EXPECT_EQ(w.ui.btnVox->isVisible(), c.voxShown);
            EXPECT_EQ(w.ui.bnZeroIn->isVisible(), c.zeroInShown.value_or(zeroInBefore));
        }
    }

    // A sideband value the family does not have, and an unlisted mode, keep the mode shown.
    Access::rttyBfo(w) = 2;
    // 0x6 was R-L with a value of 1; with 2 the AM-N from the last case stays.
    replyTo("MD06;");
    EXPECT_EQ(w.ui.cbMode->currentText(), "AM-N");
    replyTo("MD0A;");
    EXPECT_EQ(w.ui.cbMode->currentText(), "AM-N");
    // The same mode code comes in an IF answer.
    Access::ssbBfo(w) = 1;
    // Mode 0x1 in the IF answer's mode digit, with ssbBfo at 1, gives LSB, just as MD01; would.
    replyTo(information("IF", 7074000, 0, 0x1));
    EXPECT_EQ(w.ui.cbMode->currentText(), "LSB");
}

TEST_F(AnswerTest, WidthAnswersShowTheListOfTheMode) {
    struct Step {
        int modeIndex;
        int narrowOn;
        int widthCode;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int items;
        const char* first;
        const char* selected; // "" for no selection
    };
    const Case cases[] = {
        {"CW wide", {{5, 0, 12}}, 8, "500 Hz", "1200 Hz"},
        {"CW narrow", {{3, 1, 1}}, 10, "50 Hz", "50 Hz"},
        {"SSB wide", {{1, 0, 9}}, 13, "1800 Hz", "1800 Hz"},
        {"SSB wide top", {{0, 0, 21}}, 13, "1800 Hz", "3200 Hz"},
        {"SSB narrow", {{1, 1, 4}}, 9, "200 Hz", "850 Hz"},
        {"SSB narrow at the shared code", {{2, 1, 9}}, 9, "200 Hz", "1800 Hz"},
        {"RTTY wide", {{6, 0, 17}}, 8, "500 Hz", "3000 Hz"},
        {"DATA wide", {{9, 0, 10}}, 8, "500 Hz", "500 Hz"},
        {"DATA narrow", {{8, 1, 10}}, 10, "50 Hz", "500 Hz"},
        {"SSB wide with a narrow code keeps the list", {{1, 1, 4}, {1, 0, 5}}, 9, "200 Hz", "1100 Hz"},
        {"SSB narrow with a wide code keeps the list", {{1, 0, 9}, {1, 1, 12}}, 13, "1800 Hz", "2200 Hz"},
        {"AM keeps the list of the mode before", {{5, 0, 12}, {10, 0, 13}}, 8, "500 Hz", "1400 Hz"},
        {"AM with a code beyond that list", {{5, 0, 12}, {10, 0, 3}}, 8, "500 Hz", ""},
        {"FM narrow keeps it too", {{3, 1, 5}, {13, 1, 2}}, 10, "50 Hz", "100 Hz"},
    };
    Corvane& w = *window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps) {
            w.ui.cbMode->setCurrentIndex(step.modeIndex);
            // The list depends on the mode index and narrowOn together, e.g. index 5, wide, code
            // 12 gives eight items from 500 Hz with 1200 Hz selected.
            Access::narrowOn(w) = step.narrowOn;
            // SH00 plus the two-digit width code, e.g. 9 gives "SH0009;"; no width answer makes
            // the window write anything.
            EXPECT_EQ(replyTo(fmt::format("SH00{:02};", step.widthCode)), "");
        }
        // Checked after the last step of each case only, so two-step cases test the list that the
        // first step left.
        EXPECT_EQ(w.ui.cbWidth->count(), c.items);
        EXPECT_EQ(w.ui.cbWidth->itemText(0), c.first);
        // Empty when the code has no entry in the list kept, as with code 3 after CW's wide list
        // in the AM case.
        EXPECT_EQ(w.ui.cbWidth->currentText(), c.selected);
        EXPECT_TRUE(w.ui.cbWidth->isEnabled());
    }
    // Each width shown is stored for its pair: ten modes on one band, one row each.
    EXPECT_EQ(query("select count(*) from band_mode_settings"),
              (std::vector<std::vector<std::string>>{{"10"}}));

    // The keyboard focus stays where the operator left it.
    focus(w.ui.VFO);
    replyTo("SH0012;");
    // Checks only that handling the answer does not take the focus from the VFO line.
    EXPECT_TRUE(w.ui.VFO->hasFocus());

    // A hidden width box (another page shown) shows and stores the radio's width all the same,
    // and sends nothing.
    w.ui.cbWidth->clear();
    // Cleared and hidden first, so the 1200 Hz afterwards can only come from this answer
    // rebuilding the list.
    w.ui.cbWidth->hide();
    w.ui.cbBand->setCurrentIndex(3);
    w.ui.cbMode->setCurrentIndex(3);
    Access::narrowOn(w) = 0;
    EXPECT_EQ(replyTo("SH0012;"), "");
    EXPECT_EQ(w.ui.cbWidth->currentText(), "1200 Hz");
    // The row for band 3 and mode 3 holds 2 rather than the answer's code 12.
    EXPECT_EQ(query("select width_value from band_mode_settings where band = 3 and mode = 3"),
              (std::vector<std::vector<std::string>>{{"2"}}));
}

// Answers that carry nothing for the panel change nothing and send nothing.
TEST_F(AnswerTest, NoActionAnswers) {
    window->ui.VFO->setText("-");
    // Each answer is met with silence and leaves the VFO line at "-".
    for (const char* answer : {"MC001;", "MR;", "MW;", "PB01;", "TS0;"}) {
        EXPECT_EQ(replyTo(answer), "") << answer;
        EXPECT_EQ(window->ui.VFO->text(), "-") << answer;
    }
    // Cleared so the search below sees only lines from these two exchanges; the expected line
    // names MD02;, the text handled just before the ?; answer.
    traceLines.clear();
    replyTo("MD02;");
    replyTo("?;");
    EXPECT_NE(std::find(traceLines.begin(), traceLines.end(), "unknown after MD02; was sent!\r\n"),
              traceLines.end());
}
