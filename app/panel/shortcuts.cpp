// The panel from the keyboard: a shortcut for each main action (shown in the tool tips and on
// the keyboard page), the pages from every control, and the keys of the knobs and sliders.
#include "app/Corvane.h"
#include "app/panel/frequency_text.h"
#include "app/panel/look.h"
#include "app/panel/speech.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace CAT = Yaesu::Commands::FT891;

namespace {

// Fast tuning (FST) steps 100 Hz, as the knob does.
constexpr unsigned int fastStep = 100;
// The clarifier moves 5 Hz a key, 50 Hz a page key.
constexpr int clarifierStep = 5;
constexpr int clarifierPage = 50;

// Pages turn from whatever control has the focus; that control keeps its value.
void stepPage(Ui::CorvaneClass& ui, int by) {
    const int count = ui.tabWidget->count();
    // Adding count before the modulo keeps the sum from going negative, so the pages wrap both
    // ways: with 5 pages, index 0 and by -1 give (0 - 1 + 5) % 5 = 4, the last page.
    ui.tabWidget->setCurrentIndex((ui.tabWidget->currentIndex() + by + count) % count);
}

} // namespace

// One row of the keyboard table. The same row builds the QShortcut, the line on the keyboard page
// and the text of the tool tip that names its keys.
struct Corvane::Shortcut {
    const char* keys; // QKeySequence's portable text
    const char* what;
    // A plain function pointer, so the table's lambdas capture nothing and reach the panel only
    // through the argument.
    void (*action)(Corvane& w);
};

// The panel's shortcuts, in the order of the keyboard page.
const std::vector<Corvane::Shortcut>& Corvane::shortcuts() {
    // clang-format off
    static const std::vector<Shortcut> table = {
        {"Ctrl+F",          "Frequency entry of VFO A (type MHz, then Enter)",
         [](Corvane& w) { w.ui.VFO->setFocus(Qt::ShortcutFocusReason); w.ui.VFO->selectAll(); }},
        {"Ctrl+Up",         "Tune VFO A up one step",          [](Corvane& w) { w.tuneSteps(1); }},
        {"Ctrl+Down",       "Tune VFO A down one step",        [](Corvane& w) { w.tuneSteps(-1); }},
        {"Ctrl+Shift+Up",   "Tune VFO A up ten steps",         [](Corvane& w) { w.tuneSteps(10); }},
        {"Ctrl+Shift+Down", "Tune VFO A down ten steps",       [](Corvane& w) { w.tuneSteps(-10); }},
        {"Ctrl+B",          "Swap VFO A and B (A/B)",          [](Corvane& w) { w.ui.btnAB->click(); }},
        {"Ctrl+E",          "Copy VFO A to B (A=B)",           [](Corvane& w) { w.ui.btnAtoB->click(); }},
        {"Ctrl+S",          "Split (SPL)",                     [](Corvane& w) { w.ui.btnSPL->click(); }},
        {"Ctrl+M",          "Next mode",                       [](Corvane& w) { w.stepMode(1); }},
        {"Ctrl+Shift+M",    "Previous mode",                   [](Corvane& w) { w.stepMode(-1); }},
        {"Ctrl+N",          "Next band",                       [](Corvane& w) { w.stepBand(1); }},
        {"Ctrl+Shift+N",    "Previous band",                   [](Corvane& w) { w.stepBand(-1); }},
        {"Ctrl+Space",      "Transmit (MOX) on or off; Escape releases it",
         [](Corvane& w) { w.ui.ckMox->toggle(); }},
        {"Esc",             "Release the transmitter (MOX off)",
         [](Corvane& w) { if (w.ui.ckMox->isChecked()) w.ui.ckMox->setChecked(false); }},
        {"Ctrl+T",          "Antenna tuner cycle (Tune)",      [](Corvane& w) { w.ui.btnTune->click(); }},
        {"Ctrl+R",          "Say the meter reading",           [](Corvane& w) { w.announce(w.meterReading(), true); }},
        {"Ctrl+I",          "Say the frequency, mode and width",
         [](Corvane& w) { w.announce(w.frequencyModeWidth(), true); }},
        {"Ctrl+Shift+S",    "Speak changes of frequency, mode and width, on or off",
         [](Corvane& w) { w.speech->speakChanges(!w.speech->speaksChanges());
                          // The words are picked from the state read back after the toggle, so
                          // they say what speakChanges has just stored. speakChanges also sets the
                          // Help menu's check mark to match.
                          w.announce(w.speech->speaksChanges() ? "Speaking changes" : "Not speaking changes", true); }},
        {"Ctrl+Tab",        "Next page",                       [](Corvane& w) { stepPage(w.ui, 1); }},
        {"Ctrl+PgDown",     "Next page",                       [](Corvane& w) { stepPage(w.ui, 1); }},
        {"Ctrl+Shift+Tab",  "Previous page",                   [](Corvane& w) { stepPage(w.ui, -1); }},
        {"Ctrl+PgUp",       "Previous page",                   [](Corvane& w) { stepPage(w.ui, -1); }},
        {"F1",              "This list of keys",               [](Corvane& w) { w.showKeyboardHelp(); }},
    };
    // clang-format on
    return table;
}

// Builds the keyboard side of the panel: the shortcuts from the table, the key names in the tool
// tips, the Alt mnemonics, the Help menu, and the event filter on the knobs and sliders.
void Corvane::setUpKeyboard() {
    for (const Shortcut& row : shortcuts()) {
        // Each shortcut is a child of the window and lives as long as it does. WindowShortcut
        // makes it fire from whatever control of this window has the focus.
        auto* shortcut = new QShortcut(QKeySequence(row.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        const auto action = row.action;
        // The lambda holds a copy of the row's function pointer, not the row itself.
        connect(shortcut, &QShortcut::activated, this, [this, action] { action(*this); });
    }
    // The buttons' tool tips name their keys.
    const std::pair<QWidget*, const char*> tipped[] = {
        {ui.VFO, "Ctrl+F"},      {ui.btnAB, "Ctrl+B"},     {ui.btnAtoB, "Ctrl+E"},   {ui.btnSPL, "Ctrl+S"},
        {ui.cbMode, "Ctrl+M"},   {ui.cbBand, "Ctrl+N"},    {ui.ckMox, "Ctrl+Space"}, {ui.btnTune, "Ctrl+T"},
        {ui.gv_meter, "Ctrl+R"}, {ui.dial_VFOA, "Ctrl+Up"}};
    // Each tip is found by matching the row's key text exactly. For btnAB this gives "Swap VFO A
    // and B (A/B) (Ctrl+B)", with the keys in the platform's native spelling.
    for (const auto& [widget, keys] : tipped) {
        QString tip;
        for (const Shortcut& row : shortcuts())
            if (QString(row.keys) == keys)
                tip = QString("%1 (%2)").arg(row.what, QKeySequence(keys).toString(QKeySequence::NativeText));
        // A tool tip already set on the control is kept, and the key line goes under it.
        widget->setToolTip(widget->toolTip().isEmpty() ? tip : widget->toolTip() + "\n" + tip);
    }
    // Mnemonics: Alt and the letter reach the buttons and the labelled controls.
    const std::pair<QAbstractButton*, const char*> mnemonics[] = {{ui.btnMemEdit, "M-&Edit"},
                                                                  {ui.btnQSPL, "&Q-SPL"},
                                                                  {ui.btnTune, "T&une"},
                                                                  {ui.bnZeroIn, "&Zero In"},
                                                                  {ui.btnClearClarifier, "C&lear Clarifier"},
                                                                  {ui.ckClarEnabled, "&Clarifier Enabled"},
                                                                  {ui.ckTXWatch, "&TX Listen"},
                                                                  {ui.btnScan, "Sc&an"}};
    // The & marks the letter that Alt reaches. Setting the text here overrides what the form gave
    // these buttons.
    for (const auto& [button, text] : mnemonics)
        button->setText(text);
    const std::pair<QLabel*, const char*> labels[] = {
        {ui.lbcbWidth, "&Width"},       {ui.lblcbBand, "&Band"},        {ui.label_5, "Tune&r Select"},
        {ui.label_9, "NB W&idth"},      {ui.label_10, "NB RE&JECTION"}, {ui.label_15, "Clar &Select"},
        {ui.lblAFGainlbl, "A&F Gain"},  {ui.lblRFGainlvl, "RF &Gain"},  {ui.lblSquenchlvl, "Squelc&h"},
        {ui.lblMicGainlvl, "&Mic Gain"}};
    // A label's mnemonic moves the focus to its buddy widget, so Alt and the letter reach a
    // control only where the form gives the label a buddy.
    for (const auto& [label, text] : labels)
        label->setText(text);

    // Help: the keys, and speech on change.
    QMenu* help = menuBar()->addMenu("&Help");
    // The text after the tab only shows "F1" in the menu. The key itself is the F1 row of the
    // shortcut table.
    help->addAction("&Keyboard\tF1", this, [this] { showKeyboardHelp(); });
    QAction* speak = help->addAction("&Speak frequency, mode and width as they change\tCtrl+Shift+S");
    // Speech::speakChanges finds this action by its object name to set its check mark, so the mark
    // can follow the setting only once this action exists.
    speak->setObjectName("actionSpeakChanges");
    speak->setCheckable(true);
    // speakChanges sets the check mark under a QSignalBlocker, so setting it from code does not
    // come back through this handler.
    connect(speak, &QAction::toggled, this, [this](bool on) { speech->speakChanges(on); });

    // The keys the controls would take for a jump: the gains, the knobs.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.Volume, ui.RFGain, ui.Squelch, ui.MicGain, ui.Comp,
                                                      ui.MON, ui.DNR, ui.NBLvl, ui.dial_VFOA, ui.dial_VFOB,
                                                      ui.dial_Clarifier, ui.hsIFShift})
        w->installEventFilter(this);
    // The IF shift bar and the clarifier knob take the keyboard focus like the other controls.
    ui.hsIFShift->setFocusPolicy(Qt::StrongFocus);
    ui.dial_Clarifier->setFocusPolicy(Qt::StrongFocus);
}

// The keys the knobs and sliders take for themselves are kept from the radio's ends: Home and
// End would jump a gain to full or nothing, the knobs' page keys tune by ten steps.
bool Corvane::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are filtered. Every other event goes to the base class.
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    // Keys with Ctrl, Alt or Meta are not filtered here, so they reach the control unchanged.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Home and End are swallowed on every watched control, the knobs as well as the gains.
    if (k == Qt::Key_Home || k == Qt::Key_End)
        return true;
    const bool pageKey = k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    // up is +1 for Up, Right and PageUp, -1 for Down, Left and PageDown, and 0 for any other key.
    const int up = (k == Qt::Key_Up || k == Qt::Key_Right || k == Qt::Key_PageUp)      ? 1
                   : (k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_PageDown) ? -1
                                                                                       : 0;
    // Only the page keys are taken from the VFO A knob, tuning ten steps. Its arrow keys fall
    // through to the knob.
    if (watched == ui.dial_VFOA && pageKey) {
        tuneSteps(10 * up);
        return true;
    }
    // The IF shift goes up with Right and Up whatever way the scroll bar reads its keys.
    if (watched == ui.hsIFShift && up != 0) {
        // triggerAction moves the bar by its own single or page step, in the direction fixed
        // above.
        ui.hsIFShift->triggerAction(
            pageKey ? (up > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub)
                    : (up > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub));
        return true;
    }
    // Each key sends a clarifier step instead of moving the knob: Up sends RU 5, PageDown sends RD
    // 50. The key is taken even when no port is open.
    if (watched == ui.dial_Clarifier && up != 0) {
        const int hertz = pageKey ? clarifierPage : clarifierStep;
        sendIfOpen(up > 0 ? CAT::SetRU(hertz) : CAT::SetRD(hertz), false);
        return true;
    }
    // Any other key, and the arrows of the gains and the VFO B knob, go on to the control.
    return false;
}

// VFO A by `steps` dial steps (100 Hz with FST on), on from where a burst of steps has left it.
void Corvane::tuneSteps(int steps) {
    if (steps == 0 || !frequencyKnown(vfoAFrequency, "A"))
        return;
    const bool fast = ShowsColour(ui.btnFST, OnColour());
    // With FST shown on, the step is 100 Hz; otherwise it is the panel's dial step.
    const long long step = fast ? fastStep : dialStep();
    long long frequency = tuningA.base(vfoAFrequency, chainClock.elapsed());
    if (fast)
        frequency -= frequency % fastStep;
    // The sum is taken in long long and held to the radio's range, so ten steps down near the
    // lowest frequency stop at it.
    frequency = std::clamp<long long>(frequency + steps * step, lowestFrequency, highestFrequency);
    // The tuning chain records the new frequency only when the command went out.
    if (sendIfOpen(CAT::SetFA(static_cast<int>(frequency)), false))
        tuningA.tunedTo(static_cast<unsigned int>(frequency), chainClock.elapsed());
}

// Steps through cbMode without wrapping: at the first or last mode the key does nothing.
void Corvane::stepMode(int by) {
    const int index = ui.cbMode->currentIndex() + by;
    if (index < 0 || index >= ui.cbMode->count())
        return;
    ShowIndex(ui.cbMode, index);
    // chooseMode is called directly, because the activated handler acts only while the box has the
    // focus.
    chooseMode(index);
}

// Does what choosing a band in cbBand does, for a keyboard step. It needs an open port, and it
// tells restore of the band choice before BS is sent, in the same order as the activated handler.
void Corvane::stepBand(int by) {
    const int index = ui.cbBand->currentIndex() + by;
    if (index < 0 || index >= ui.cbBand->count() || !serialPort || !serialPort->isOpen())
        return;
    ShowIndex(ui.cbBand, index);
    restore.bandChosen();
    sendIfOpen(CAT::SetBS(index), false);
    // Unlike the activated handler, this stores the index stepped to rather than reading it back
    // from the box.
    currentBandIndex = index;
}

void Corvane::showKeyboardHelp() {
    // A new dialog on each F1. It is shown without blocking the window and deleted when it closes.
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle("Keyboard");
    // One table row for each shortcut, in table order.
    auto* table = new QTableWidget(static_cast<int>(shortcuts().size()), 2, dialog);
    table->setObjectName("keyboardTable");
    table->setAccessibleName("Keys");
    table->setHorizontalHeaderLabels({"Keys", "Action"});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the Close button instead of moving between cells.
    table->setTabKeyNavigation(false);
    int row = 0;
    for (const Shortcut& shortcut : shortcuts()) {
        table->setItem(row, 0,
                       new QTableWidgetItem(QKeySequence(shortcut.keys).toString(QKeySequence::NativeText)));
        table->setItem(row++, 1, new QTableWidgetItem(shortcut.what));
    }
    table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // reject() ends the dialog, and with WA_DeleteOnClose set that also deletes it.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel("Keys of the main window; Alt and an underlined letter reach a "
                                 "control. Tab moves between controls, the arrow keys change them."));
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog->resize(640, 560);
    dialog->show();
}
