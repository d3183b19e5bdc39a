// The window frame as it comes up, before the radio has said anything.

#include "tests/app/fixture.h"

// The window opens on the General page at its designed size, 963 × 685, at the least (more
// when its fonts need more), and the operator may make it larger.
TEST_F(WindowTest, OpensOnTheGeneralPageAtLeastAtItsDesignedSize) {
    // Each test stores the fixture radio's port at 38400 baud before start(), so the window opens
    // on that line.
    storePort(radio.slavePath(), 38400);
    Corvane& w = start();
    w.show();

    EXPECT_EQ(w.ui.tabWidget->currentWidget(), w.ui.tab);
    EXPECT_EQ(w.ui.tabWidget->count(), 13);
    EXPECT_GE(w.width(), 963);
    EXPECT_GE(w.height(), 685);
    // The window opens at exactly its minimum size, so the two checks above also bound the minimum
    // from below.
    EXPECT_EQ(w.size(), w.minimumSize());
    // A maximum above the minimum in each direction means the operator can enlarge the window.
    EXPECT_GT(w.maximumWidth(), w.minimumWidth()) << "the window cannot grow";
    EXPECT_GT(w.maximumHeight(), w.minimumHeight()) << "the window cannot grow";
    EXPECT_EQ(w.windowTitle(), "Corvane");
}

TEST_F(WindowTest, TabPagesInOrder) {
    storePort(radio.slavePath(), 38400);
    Corvane& w = start();
    // Each pair is a page's object name and its tab label, in tab order; the object names such as
    // tab and tab_2 are checked exactly as they stand.
    const std::pair<const char*, const char*> pages[] = {{"tab", "General"},
                                                         {"vox", "Vox"},
                                                         {"OutputPower", "Output Power"},
                                                         {"misc", "Misc"},
                                                         {"contesting", "Contesting"},
                                                         {"tab_2", "TX EQ"},
                                                         {"CW", "CW"},
                                                         {"SSB", "SSB"},
                                                         {"AmTab", "AM"},
                                                         {"FM", "FM"},
                                                         {"DATA", "DATA"},
                                                         {"RTTY", "RTTY"},
                                                         {"tab_3", "Firmware"}};
    // The loop runs over the same 13 pages that the first test counts.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(w.ui.tabWidget->widget(i)->objectName(), pages[i].first);
        EXPECT_EQ(w.ui.tabWidget->tabText(i), pages[i].second);
    }
}

TEST_F(WindowTest, TunerSelectHoldsItsFourChoices) {
    storePort(radio.slavePath(), 38400);
    Corvane& w = start();
    const char* tuners[] = {"OFF", "EXTERNAL", "ATAS", "LAMP"};
    ASSERT_EQ(w.ui.cbTunerSelect->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.ui.cbTunerSelect->itemText(i), tuners[i]);
        // Each choice's item data equals its index, from 0 for OFF to 3 for LAMP.
        EXPECT_EQ(w.ui.cbTunerSelect->itemData(i).toInt(), i);
    }
}

TEST_F(WindowTest, IfShiftAndClarifierControlsStartDisabled) {
    storePort(radio.slavePath(), 38400);
    Corvane& w = start();
    // The IF shift slider, the clarifier controls and the labels beside them must all start
    // disabled; the object name in the failure message tells which one did not.
    for (QWidget* control :
         std::initializer_list<QWidget*>{w.ui.hsIFShift, w.ui.label_15, w.ui.cbClarSelect,
                                         w.ui.dial_Clarifier, w.ui.lblClarifierValue, w.ui.btnClearClarifier})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The width box starts with no choices at all.
    EXPECT_EQ(w.ui.cbWidth->count(), 0);
}
