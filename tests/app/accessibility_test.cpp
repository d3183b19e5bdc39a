// The window and its dialogs as a screen reader reads them, through Qt's own accessibility
// interfaces: every control the keyboard reaches has a name of its own on its page, the name
// says what its label says, and the function buttons tell their state.

#include "tests/app/fixture.h"

#include "app/panel/contrast.h"
#include "app/panel/look.h"
#include "app/panel/speech.h"
#include "dialogs/ContourUI.h"
#include "dialogs/ManualNotchUI.h"
#include "dialogs/MemoryChannelEditorUI.h"
#include "dialogs/PortSettings.h"
#include "dialogs/RestoreSettingsDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QtTest/QTest>

#include <map>

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : QString();
}

// What a screen reader says for `widget`: its name; for a combo box, whose name is its current
// item, the labels that stand for it first.
QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {};
    if (!qobject_cast<QComboBox*>(widget))
        return face->text(QAccessible::Name);
    QStringList said;
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        if (qobject_cast<QLabel*>(label->object()))
            said << label->text(QAccessible::Name);
    said << face->text(QAccessible::Name);
    return said.join(", ");
}

QString withoutMnemonic(QString text) {
    return text.replace("&&", "\x01").remove('&').replace('\x01', '&').simplified();
}

bool hasSymbol(const QString& text) {
    for (QChar c : text)
        if (c.category() == QChar::Symbol_Other || c.category() == QChar::Symbol_Math)
            return true;
    return false;
}

// The label that stands for `widget`: a label whose buddy it is.
QString buddyText(QWidget* widget) {
    if (!widget->parentWidget())
        return {};
    for (QLabel* label : widget->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget)
            return withoutMnemonic(label->text());
    return {};
}

bool insideItemView(QWidget* widget, QWidget* root) {
    for (QWidget* w = widget->parentWidget(); w && w != root; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
    return false;
}

// The controls Tab reaches on `root`, as the operator finds them there.
std::vector<QWidget*> focusableControls(QWidget* root) {
    std::vector<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root) && !insideItemView(w, root) &&
            !w->focusProxy())
            controls.push_back(w);
    return controls;
}

// Every failure on `root` as one line each: empty names, shared names, names that do not say
// what the label next to the control says, and names made of glyphs.
std::vector<std::string> namingFaults(QWidget* root) {
    std::vector<std::string> faults;
    std::map<QString, QString> seen;
    for (QWidget* w : focusableControls(root)) {
        const QString object = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        const QString name = spokenName(w);
        auto fault = [&](const QString& why) {
            faults.push_back((object + ": " + why + " (\"" + name + "\")").toStdString());
        };
        if (name.trimmed().isEmpty()) {
            fault("no name");
            continue;
        }
        if (hasSymbol(name))
            fault("a glyph in its name");
        if (auto [at, added] = seen.emplace(name, object); !added)
            fault("the same name as " + at->second);
        auto* button = qobject_cast<QAbstractButton*>(w);
        const QString label = button ? withoutMnemonic(button->text()) : buddyText(w);
        if (label.isEmpty() && !button && (w->accessibleName().isEmpty() || qobject_cast<QComboBox*>(w)))
            fault("neither a label nor a name of its own");
        if (!label.isEmpty() && !hasSymbol(label) && !name.contains(label, Qt::CaseInsensitive))
            fault("a name without its label \"" + label + "\"");
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class AccessibilityTest : public FrontPanelTest {
protected:
    void SetUp() override {
        FrontPanelTest::SetUp();
        QAccessible::setActive(true);
        // Words said aloud go nowhere: no speech engine is needed.
        SetSpeechSink([](const QString&) {});
    }
    void TearDown() override { SetSpeechSink(nullptr); }
};

} // namespace

TEST_F(AccessibilityTest, EveryControlOnEveryPageIsNamedByItsLabel) {
    QTabWidget* tabs = window->ui.tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        tabs->setCurrentIndex(i);
        const std::vector<std::string> faults = namingFaults(tabs->widget(i));
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << joined(faults);
    }
    // The controls outside the pages (the status bar's) share one page.
    QWidget* statusBar = window->statusBar();
    const std::vector<std::string> faults = namingFaults(statusBar);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST_F(AccessibilityTest, EveryDialogIsTitledAndItsControlsNamed) {
    std::vector<QDialog*> dialogs = {new PortSettings(window.get()), new ContourUI(window.get()),
                                     new ManualNotchUI(window.get()), new MemoryChannelEditorUI(window.get()),
                                     new RestoreSettingsDialog(window.get(), "a file", {}, {})};
    for (QDialog* dialog : dialogs) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        EXPECT_FALSE(dialog->windowTitle().isEmpty());
        EXPECT_NE(dialog->windowTitle(), "Dialog");
        const std::vector<std::string> faults = namingFaults(dialog);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << joined(faults);
        delete dialog;
    }
}

namespace {

QAccessible::State stateOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->state() : QAccessible::State();
}

// A function button and the radio's reports of its function on and off.
struct StateCase {
    QPushButton* Ui::CorvaneClass::*button;
    const char* on;
    const char* off;
};

// clang-format off
const StateCase stateCases[] = {
    {&Ui::CorvaneClass::btnTNR,  "AC001;",  "AC000;"},
    {&Ui::CorvaneClass::btnDNF,  "BC01;",   "BC00;"},
    {&Ui::CorvaneClass::btnFST,  "FS1;",    "FS0;"},
    {&Ui::CorvaneClass::btnLOCK, "LK1;",    "LK0;"},
    {&Ui::CorvaneClass::btnMON,  "ML0001;", "ML0000;"},
    {&Ui::CorvaneClass::btnNB,   "NB01;",   "NB00;"},
    {&Ui::CorvaneClass::btnIPO,  "PA00;",   "PA01;"},
    {&Ui::CorvaneClass::btnPRC,  "PR01;",   "PR00;"},
    {&Ui::CorvaneClass::btnEQ,   "PR11;",   "PR10;"},
    {&Ui::CorvaneClass::btnATT,  "RA01;",   "RA00;"},
    {&Ui::CorvaneClass::btnVox,  "VX1;",    "VX0;"},
    {&Ui::CorvaneClass::btnScan, "SC1;",    "SC0;"},
    {&Ui::CorvaneClass::btnDNR,  "NR01;",   "NR00;"},
};
// clang-format on

} // namespace

// The radio's reports set each function button's checked state (with nothing sent back), a
// click switches it and sends the command, and the abbreviation is explained.
TEST_F(AccessibilityTest, FunctionButtonsExposeTheirState) {
    Corvane& w = *window;
    for (const StateCase& c : stateCases) {
        QPushButton* button = w.ui.*c.button;
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(stateOf(button).checkable);
        EXPECT_EQ(replyTo(c.on), "");
        EXPECT_TRUE(stateOf(button).checked);
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(replyTo(c.off), "");
        EXPECT_FALSE(stateOf(button).checked);
        EXPECT_FALSE(accessibleText(button, QAccessible::Description).isEmpty());
    }
    EXPECT_EQ(accessibleText(w.ui.btnIPO, QAccessible::Description), "IPO: receiver preamp bypass");
    // A click switches the state and sends it; a second click switches it back.
    w.ui.btnATT->click();
    EXPECT_TRUE(stateOf(w.ui.btnATT).checked);
    EXPECT_EQ(radioReceivesUntilQuiet(), "RA01;");
    w.ui.btnATT->click();
    EXPECT_FALSE(stateOf(w.ui.btnATT).checked);
    EXPECT_EQ(radioReceivesUntilQuiet(), "RA00;");
    // Split's three steps: on, on with VFO B moved, off.
    for (bool checked : {true, true, false}) {
        w.ui.btnSPL->click();
        EXPECT_EQ(stateOf(w.ui.btnSPL).checked, checked);
    }
}

// Levels, knobs and dialog sliders read as the panel shows them, with their units.
TEST_F(AccessibilityTest, ValuesReadWithTheirUnits) {
    Corvane& w = *window;
    auto valueOf = [](QWidget* widget) { return accessibleText(widget, QAccessible::Value); };
    EXPECT_EQ(replyTo("AG0089;"), "");
    EXPECT_EQ(valueOf(w.ui.Volume), "35 %");
    EXPECT_EQ(accessibleText(w.ui.Volume, QAccessible::Name), "AF Gain");
    EXPECT_TRUE(accessibleText(w.ui.Volume, QAccessible::Description).startsWith("35 %"));
    EXPECT_EQ(replyTo("SQ0040;"), "");
    EXPECT_EQ(valueOf(w.ui.Squelch), "40 %");
    EXPECT_EQ(replyTo("RL005;"), "");
    EXPECT_EQ(valueOf(w.ui.DNR), "level 5");
    radioSends("IF001014074000+000000200000;");
    EXPECT_EQ(valueOf(w.ui.dial_VFOA), "14.074.000 MHz");
    // A settings slider says what its value label says.
    EXPECT_EQ(replyTo("EX01010300;"), "");
    EXPECT_EQ(valueOf(w.ui.lvlAGCFast), w.ui.lblAGCFast->text());
    EXPECT_EQ(valueOf(w.ui.lvlAGCFast), "300 ms");

    ManualNotchUI notch(window.get());
    notch.ShowNotchFrequency(100);
    EXPECT_EQ(valueOf(notch.ui.hsNotchFreq), "1000 Hz");
    ContourUI contour(window.get());
    contour.ShowContourLevel(-15);
    EXPECT_EQ(valueOf(contour.ui.vsContourLevel), "-15 dB");
}

// The TX lamp says "TX" besides its colour, and a status message that matters is announced.
TEST_F(AccessibilityTest, LampAndStatusSpeakInWords) {
    Corvane& w = *window;
    replyTo("TX1;");
    EXPECT_EQ(w.ui.lblBusyIndicator->text(), "TX");
    EXPECT_EQ(accessibleText(w.ui.lblBusyIndicator, QAccessible::Description), "transmitting");
    replyTo("TX0;");
    EXPECT_EQ(w.ui.lblBusyIndicator->text(), "");

    // The status bar's live label takes each message as its name (and raises an alert for the
    // screen reader, which the offscreen platform has none to hear).
    QLabel* live = w.findChild<QLabel*>("liveStatus");
    ASSERT_TRUE(live);
    w.ui.VFO->setText("abc");
    QTest::keyClick(w.ui.VFO, Qt::Key_Return);
    EXPECT_TRUE(accessibleText(live, QAccessible::Name).startsWith("\"abc\" is not a frequency"));
    EXPECT_TRUE(live->isVisibleTo(&w));

    // The meter's reading on demand, and as the meter's description.
    for (const auto& reading : {std::pair<const char*, const char*>{"SM0130;", "S9"},
                                {"SM0065;", "S5"},
                                {"SM0255;", "S9 plus 60 dB"}}) {
        const char* answer = reading.first;
        const char* said = reading.second;
        radioSends(answer);
        w.ui.Volume->setFocus();
        QTest::keyClick(w.ui.Volume, Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(w.statusBar()->currentMessage(), said) << answer;
        EXPECT_TRUE(runEventsUntil(
            [&] { return accessibleText(w.ui.gv_meter, QAccessible::Description) == said; }, 1000))
            << answer;
    }
}

// Speech, off by default: said on a key, and on change once switched on; a test hears it
// through the sink instead of a speech engine.
TEST_F(AccessibilityTest, FrequencyModeAndWidthSpokenOnKeyAndOnChange) {
    Corvane& w = *window;
    std::vector<QString> spoken;
    SetSpeechSink([&spoken](const QString& words) { spoken.push_back(words); });
    radioSends("IF001014074000+000000200000;");
    ShowIndex(w.ui.cbMode, 1);
    w.ui.Volume->setFocus();
    QTest::keyClick(w.ui.Volume, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken.back(), "14.074.000 MHz, USB");

    // Off: a change says nothing.
    radioSends("FA014075000;");
    QTest::keyClick(w.ui.Volume, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(spoken.back(), "Speaking changes");
    radioSends("FA014076000;");
    EXPECT_TRUE(runEventsUntil([&] { return spoken.back() == "14.076.000 MHz, USB"; }, 3000));
    EXPECT_EQ(spoken.size(), 3u);
    QTest::keyClick(w.ui.Volume, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
}

namespace {

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

double contrastOf(QWidget* widget, QPalette::ColorRole text, QPalette::ColorRole background) {
    return ContrastRatio(widget->palette().color(text), widget->palette().color(background));
}

} // namespace

// On the default and on a dark palette, every function button on and off, the TX and busy lamp
// and the meter read at 4.5:1 or better.
TEST_F(AccessibilityTest, StatesReadableOnDefaultAndDarkPalettes) {
    const QPalette original = QApplication::palette();
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "default");
        if (dark) {
            window.reset();
            QApplication::setPalette(darkPalette());
            ASSERT_TRUE(startShown(radio.slavePath()));
            radioReceives("PS;", 3000);
            radioSends("PS0;", 0);
        }
        Corvane& w = *window;
        for (const StateCase& c : stateCases) {
            QPushButton* button = w.ui.*c.button;
            SCOPED_TRACE(button->objectName().toStdString());
            for (const char* answer : {c.on, c.off}) {
                replyTo(answer);
                EXPECT_GE(contrastOf(button, QPalette::ButtonText, QPalette::Button), minimumContrast)
                    << answer;
            }
        }
        for (const char* answer : {"TX1;", "BY10;", "TX0;"}) {
            replyTo(answer);
            EXPECT_GE(contrastOf(w.ui.lblBusyIndicator, QPalette::WindowText, QPalette::Window),
                      minimumContrast)
                << answer;
        }
        QLabel* help = w.findChild<QLabel*>("label_24");
        ASSERT_TRUE(help);
        EXPECT_GE(ContrastRatio(help->palette().color(QPalette::WindowText),
                                w.ui.contesting->palette().color(QPalette::Window)),
                  minimumContrast);
        ContourUI contour(window.get());
        EXPECT_GE(ContrastRatio(contour.ui.graphicsView->scene()->backgroundBrush().color(),
                                w.palette().color(QPalette::Text)),
                  minimumContrast);
        const QColor meterBackground = w.ui.gv_meter->scene()->backgroundBrush().color();
        EXPECT_GE(ContrastRatio(meterBackground, w.palette().color(QPalette::Text)), minimumContrast);
        EXPECT_EQ(meterBackground, w.palette().color(QPalette::Base));
    }
    QApplication::setPalette(original);
}
