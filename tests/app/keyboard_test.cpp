// The panel from the keyboard alone: each shortcut puts its exact bytes on the line from
// whatever control has the focus, the page keys change the page and nothing on the radio, the
// knobs and gains take their keys without a jump, and the memory editor lets the keyboard in
// and out.

#include "tests/app/fixture.h"

#include "app/panel/look.h"
#include "app/panel/speech.h"
#include "dialogs/MemoryChannelEditorUI.h"

#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest/QTest>

#include <set>

namespace {

using Access = CorvaneTestAccess;

class KeyboardTest : public FrontPanelTest {
protected:
    void SetUp() override {
        FrontPanelTest::SetUp();
        // VFO A at 14.074 MHz in USB, 10 Hz a step.
        radioSends("IF001014074000+000000200000;");
        window->ui.cbSSBDialStep->setCurrentIndex(2);
        radioReceivesUntilQuiet();
        SetSpeechSink([](const QString&) {});
    }
    void TearDown() override { SetSpeechSink(nullptr); }
    // Presses `keys` where the focus is.
    static void press(const QKeySequence& keys) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        const int combined = keys[0];
        QTest::keyClick(target, static_cast<Qt::Key>(combined & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
    }
};

struct KeyCase {
    const char* keys;
    const char* bytes; // exactly what the radio receives
};

// clang-format off
const KeyCase shortcutCases[] = {
    {"Ctrl+Up",         "FA014074010;"},
    {"Ctrl+Down",       "FA014073990;"},
    {"Ctrl+Shift+Up",   "FA014074100;"},
    {"Ctrl+Shift+Down", "FA014073900;"},
    {"Ctrl+B",          "SV;"},
    // A copy to VFO B puts back the stored settings of B's band and mode, as the button does.
    {"Ctrl+E",          "AB;*"},
    {"Ctrl+S",          "ST1;"},
    {"Ctrl+T",          "AC002;"},
    {"Ctrl+N",          "BS06;"},
    {"Ctrl+Shift+N",    "BS04;"},
    {"Ctrl+Space",      "MX1;"},
    {"Ctrl+R",          ""},
    {"Ctrl+I",          ""},
    {"Ctrl+F",          ""},
    {"Ctrl+Tab",        ""},
    {"Ctrl+PgDown",     ""},
    {"Ctrl+Shift+Tab",  ""},
    {"Ctrl+PgUp",       ""},
};
// clang-format on

} // namespace

// From a gain slider, a combo box and a frequency entry alike, every shortcut sends exactly its
// command, and the control with the focus sends nothing of its own.
TEST_F(KeyboardTest, EachShortcutSendsItsExactBytesFromAnyControl) {
    Corvane& w = *window;
    for (QWidget* start : std::initializer_list<QWidget*>{w.ui.Volume, w.ui.cbNBWidth, w.ui.VFOB}) {
        for (const KeyCase& c : shortcutCases) {
            SCOPED_TRACE(std::string(c.keys) + " from " + start->objectName().toStdString());
            w.ui.tabWidget->setCurrentWidget(w.ui.tab);
            ShowIndex(w.ui.cbBand, 5); // 14 MHz
            focus(start);
            Access::restDials(w);
            press(QKeySequence(c.keys));
            const std::string bytes = c.bytes, sent = radioReceivesUntilQuiet(50);
            if (!bytes.empty() && bytes.back() == '*')
                EXPECT_EQ(sent.substr(0, bytes.size() - 1), bytes.substr(0, bytes.size() - 1));
            else
                EXPECT_EQ(sent, bytes);
            if (w.ui.ckMox->isChecked()) {
                // Escape releases the transmitter Ctrl+Space keyed.
                focus(start);
                press(QKeySequence("Esc"));
                EXPECT_EQ(radioReceivesUntilQuiet(50), "MX0;");
            }
            if (std::string(c.keys) == "Ctrl+S")
                w.ui.btnSPL->click(), w.ui.btnSPL->click(), radioReceivesUntilQuiet(50);
        }
    }
}

// The next and previous mode from the keyboard go out as the mode combo's choice would.
TEST_F(KeyboardTest, ModeKeysChooseTheNeighbouringMode) {
    Corvane& w = *window;
    ShowIndex(w.ui.cbMode, 1); // USB
    focus(w.ui.Volume);
    press(QKeySequence("Ctrl+M"));
    EXPECT_EQ(w.ui.cbMode->currentIndex(), 2);
    // SSB: the sideband by the SSB BFO menu item, then the mode code.
    EXPECT_EQ(radioReceivesUntilQuiet(50), "EX11072;MD01;");
    press(QKeySequence("Ctrl+Shift+M"));
    press(QKeySequence("Ctrl+Shift+M"));
    EXPECT_EQ(w.ui.cbMode->currentIndex(), 0);
    EXPECT_EQ(radioReceivesUntilQuiet(50), "EX11070;MD01;EX11071;MD01;");
}

// Ctrl+PgDown and Ctrl+Tab turn the page from every kind of control and never change the
// control's value: once, Ctrl+PgDown on a slider sent "VG040;".
TEST_F(KeyboardTest, PageKeysTurnPagesAndSendNothing) {
    Corvane& w = *window;
    QTabWidget* tabs = w.ui.tabWidget;
    const std::pair<int, QWidget*> starts[] = {{0, w.ui.Volume},   {0, w.ui.cbMode},    {0, w.ui.dial_VFOA},
                                               {1, w.ui.VoxLevel}, {3, w.ui.cbAGCFunc}, {3, w.ui.lvlAGCFast}};
    for (const auto& [page, control] : starts) {
        for (const char* keys : {"Ctrl+PgDown", "Ctrl+Tab", "Ctrl+PgUp", "Ctrl+Shift+Tab"}) {
            SCOPED_TRACE(control->objectName().toStdString() + " " + keys);
            tabs->setCurrentIndex(page);
            focus(control);
            const int value = control->property("value").isValid()
                                  ? control->property("value").toInt()
                                  : control->property("currentIndex").toInt();
            press(QKeySequence(keys));
            const bool forward = std::string(keys) == "Ctrl+PgDown" || std::string(keys) == "Ctrl+Tab";
            EXPECT_EQ(tabs->currentIndex(), (page + (forward ? 1 : tabs->count() - 1)) % tabs->count());
            EXPECT_EQ(control->property("value").isValid() ? control->property("value").toInt()
                                                           : control->property("currentIndex").toInt(),
                      value);
            EXPECT_EQ(radioReceivesUntilQuiet(50), "");
        }
    }
}

// The knobs take the arrow and page keys as steps; Home and End move nothing.
TEST_F(KeyboardTest, KnobsAndGainsTakeTheirKeysWithoutAJump) {
    Corvane& w = *window;
    struct Case {
        QWidget* control;
        Qt::Key key;
        const char* bytes;
    };
    w.ui.ckClarEnabled->setChecked(true);
    radioReceivesUntilQuiet(50);
    const Case cases[] = {
        {w.ui.dial_VFOA, Qt::Key_PageUp, "FA014074100;"},
        {w.ui.dial_VFOA, Qt::Key_PageDown, "FA014073900;"},
        {w.ui.dial_VFOA, Qt::Key_Home, ""},
        {w.ui.dial_VFOA, Qt::Key_End, ""},
        {w.ui.dial_Clarifier, Qt::Key_Up, "RU0005;"},
        {w.ui.dial_Clarifier, Qt::Key_Down, "RD0005;"},
        {w.ui.dial_Clarifier, Qt::Key_PageUp, "RU0050;"},
        {w.ui.dial_Clarifier, Qt::Key_PageDown, "RD0050;"},
        {w.ui.Volume, Qt::Key_End, ""},
        {w.ui.Volume, Qt::Key_Home, ""},
        {w.ui.RFGain, Qt::Key_End, ""},
        {w.ui.MicGain, Qt::Key_End, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString() + " " +
                     QKeySequence(c.key).toString().toStdString());
        Access::restDials(w);
        focus(c.control);
        QTest::keyClick(c.control, c.key);
        EXPECT_EQ(radioReceivesUntilQuiet(50), c.bytes);
    }
    // The IF shift bar is reached by the keyboard and moves in the radio's steps.
    w.ui.ckIFShift->setChecked(true);
    radioReceivesUntilQuiet(50);
    focus(w.ui.hsIFShift);
    QTest::keyClick(w.ui.hsIFShift, Qt::Key_Right);
    EXPECT_EQ(radioReceivesUntilQuiet(50), "IS01+0020;");
    QTest::keyClick(w.ui.hsIFShift, Qt::Key_PageDown);
    EXPECT_EQ(radioReceivesUntilQuiet(50), "IS01+0000;");
    QTest::keyClick(w.ui.hsIFShift, Qt::Key_Left);
    EXPECT_EQ(radioReceivesUntilQuiet(50), "IS01-0020;");
}

// The VFO knob crossing its wrap point goes on in the direction it turns.
TEST_F(KeyboardTest, KnobCrossesItsWrapPointWithoutTurningBack) {
    Corvane& w = *window;
    focus(w.ui.dial_VFOA);
    ShowValue(w.ui.dial_VFOA, 98);
    Access::dialAPrevious(w) = 98;
    QTest::keyClick(w.ui.dial_VFOA, Qt::Key_Up);
    QTest::keyClick(w.ui.dial_VFOA, Qt::Key_Up);
    EXPECT_EQ(radioReceivesUntilQuiet(50), "FA014074010;FA014074020;");
    Access::restDials(w);
    QTest::keyClick(w.ui.dial_VFOA, Qt::Key_Down);
    EXPECT_EQ(radioReceivesUntilQuiet(50), "FA014073990;");
}

// Tab walks out of the memory editor's table, Insert adds a row, Escape takes a cell back to
// the table, and Enter is OK.
TEST_F(KeyboardTest, MemoryEditorLetsTheKeyboardInAndOut) {
    auto* dialog = new MemoryChannelEditorUI(window.get());
    bool accepted = false;
    QObject::connect(dialog, &QDialog::accepted, [&accepted] { accepted = true; });
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->activateWindow();
    Yaesu::Commands::FT891::ChannelRecord record;
    for (int channel = 1; channel <= 3; ++channel) {
        record.channel = channel;
        record.frequency = 7000000 + channel * 1000;
        dialog->AddChannelRow(record);
    }
    QTableView* table = dialog->ui.tableView;
    // Each header says all of its text.
    for (int column = 0; column < table->model()->columnCount(); ++column)
        EXPECT_GE(table->horizontalHeader()->sectionSize(column),
                  table->horizontalHeader()->sectionSizeHint(column))
            << column;
    table->setFocus();
    ASSERT_TRUE(runEventsUntil([&] { return table->hasFocus(); }, 2000));
    QTest::keyClick(table, Qt::Key_Insert);
    EXPECT_EQ(dialog->records().size(), 4u);

    // Into a cell and back.
    table->setCurrentIndex(table->model()->index(0, 1));
    QTest::keyClick(table, Qt::Key_F2);
    QWidget* cell = QApplication::focusWidget();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell, table->indexWidget(table->model()->index(0, 1)));
    EXPECT_EQ(cell->accessibleName(), "Channel 1 Frequency");
    QTest::keyClick(cell, Qt::Key_Escape);
    EXPECT_TRUE(table->hasFocus());
    EXPECT_TRUE(dialog->isVisible());

    // Tab leaves the table in a handful of presses and reaches every button.
    std::set<QString> reached;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now);
        if (auto* button = qobject_cast<QAbstractButton*>(now))
            reached.insert(button->text().isEmpty() ? button->accessibleName() : button->text());
    }
    for (const char* name : {"Add a channel", "OK", "Cancel", "Export CSV…", "Import CSV…"})
        EXPECT_TRUE(reached.count(name)) << name;

    // Enter in the table is OK: nothing changed is written, and the editor closes.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(dialog->confirmedChannels().size(), 0u);
    delete dialog;
}

// Tab reaches every control of every page that takes the focus, and comes back round.
TEST_F(KeyboardTest, TabReachesEveryControlOfEachPage) {
    Corvane& w = *window;
    QTabWidget* tabs = w.ui.tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        tabs->setCurrentIndex(i);
        std::set<QWidget*> wanted;
        for (QWidget* control : page->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() && control->isEnabled() &&
                !control->focusProxy()) {
                // Tab stops at the chosen one of a row of radio buttons; the arrow keys choose.
                auto* radioButton = qobject_cast<QRadioButton*>(control);
                if (!radioButton || radioButton->isChecked())
                    wanted.insert(control);
            }
        std::set<QWidget*> reached;
        QWidget* first = tabs->tabBar();
        first->setFocus(Qt::TabFocusReason);
        for (int press = 0; press < 3 * static_cast<int>(wanted.size()) + 10; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (wanted.count(QApplication::focusWidget()))
                reached.insert(QApplication::focusWidget());
        }
        for (QWidget* control : wanted)
            EXPECT_TRUE(reached.count(control)) << control->objectName().toStdString();
    }
}
