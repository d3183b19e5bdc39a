// The General page as a screen reader reads it: a name for every control whose label does not
// stand beside it (or is a glyph), what the radio's abbreviations mean, and the function
// buttons' on/off state as a checked state besides their colour.
#include "app/Corvane.h"
#include "app/pages/menu_rows.h"
#include "app/panel/accessible_values.h"
#include "app/panel/contrast.h"
#include "app/panel/frequency_text.h"
#include "app/panel/general_layout.h"
#include "app/panel/look.h"
#include "app/panel/speech.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDial>
#include <QEvent>
#include <QGraphicsScene>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>

#include <cmath>
#include <map>

// Relative luminance of a colour: each channel is linearised from its gamma-encoded value and
// weighted, green most. Black gives 0 and white gives 1.
static double luminance(const QColor& colour) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The lighter luminance over the darker, each plus 0.05, so the order of the arguments does not
// matter. Black on white gives 1.05 / 0.05 = 21, and a colour on itself gives 1.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

namespace {

using Ui_ = Ui::CorvaneClass;

// Turns a widget member of the ui into a plain function, so the tables below can hold a function
// pointer for each row.
template <auto Member> QWidget* at(Ui_& ui) {
    return ui.*Member;
}

// One row for the General page: the widget, and the accessible name and description it gets, if
// any.
struct NameRow {
    QWidget* (*widget)(Ui_&);
    const char* name;        // nullptr: the widget's own text or its label's
    const char* description; // nullptr: none
};

// clang-format off
const NameRow generalPageNames[] = {
    {at<&Ui_::btnPWR>,            nullptr,                  "PWR: radio power"},
    {at<&Ui_::btnTNR>,            nullptr,                  "TNR: antenna tuner"},
    {at<&Ui_::btnVox>,            nullptr,                  "VOX: voice-operated transmit"},
    {at<&Ui_::btnPRC>,            nullptr,                  "PRC: speech processor"},
    {at<&Ui_::btnEQ>,             nullptr,                  "EQ: microphone equaliser"},
    {at<&Ui_::btnMON>,            nullptr,                  "MON: transmit monitor"},
    {at<&Ui_::btnSPL>,            nullptr,                  "SPL: split, transmit on VFO B"},
    {at<&Ui_::btnUp>,             "Memory channel up",      nullptr},
    {at<&Ui_::btnDn>,             "Memory channel down",    nullptr},
    {at<&Ui_::btnMtoA>,           "Memory to VFO",          "M to V: memory channel to the VFO"},
    {at<&Ui_::btnAtoM>,           "VFO to memory",          "V to M: the VFO into the memory channel"},
    {at<&Ui_::btnSwapVandM>,      "V / M, VFO or memory",   "Switches between VFO and memory mode"},
    {at<&Ui_::btnMemEdit>,        nullptr,                  "Memory channel editor"},
    {at<&Ui_::VFO>,               "VFO A frequency",        "Type the frequency in MHz and press Enter"},
    {at<&Ui_::dial_VFOA>,         "VFO A tuning knob",      nullptr},
    {at<&Ui_::cbMode>,            "Mode",                   nullptr},
    {at<&Ui_::gv_meter>,          "Meter",                  nullptr},
    {at<&Ui_::cbMeterType>,       "Meter type",             "Transmit meter: COMP, ALC, PO, SWR or ID"},
    {at<&Ui_::dial_VFOB>,         "VFO B tuning knob",      nullptr},
    {at<&Ui_::VFOB>,              "VFO B frequency",        "Type the frequency in MHz and press Enter"},
    {at<&Ui_::btnQSPL>,           nullptr,                  "Q-SPL: quick split"},
    {at<&Ui_::ckTXWatch>,         nullptr,                  "Listens on the transmit frequency while held"},
    {at<&Ui_::ckMox>,             nullptr,                  "MOX: keys the transmitter"},
    {at<&Ui_::ckIFShift>,         nullptr,                  "IF shift on or off"},
    {at<&Ui_::hsIFShift>,         "IF shift offset",        nullptr},
    {at<&Ui_::btnAtoB>,           "VFO A to B",             "Copies VFO A to VFO B"},
    {at<&Ui_::btnBtoA>,           "VFO B to A",             "Copies VFO B to VFO A"},
    {at<&Ui_::btnAB>,             "A/B, swap VFOs",         "Swaps VFO A and VFO B"},
    {at<&Ui_::btnIPO>,            nullptr,                  "IPO: receiver preamp bypass"},
    {at<&Ui_::btnATT>,            nullptr,                  "ATT: attenuator"},
    {at<&Ui_::btnNAR>,            nullptr,                  "NAR: narrow filter"},
    {at<&Ui_::btnNB>,             nullptr,                  "NB: noise blanker"},
    {at<&Ui_::btnFST>,            nullptr,                  "FST: fast tuning steps"},
    {at<&Ui_::btnLOCK>,           nullptr,                  "LOCK: dial lock"},
    {at<&Ui_::btnNotch>,          nullptr,                  "Notch: manual IF notch"},
    {at<&Ui_::cbWidth>,           nullptr,                  "Receiver filter width"},
    {at<&Ui_::btnTune>,           nullptr,                  "Runs one antenna tuner cycle"},
    {at<&Ui_::bnZeroIn>,          nullptr,                  "CW zero in"},
    {at<&Ui_::btnDNR>,            nullptr,                  "DNR: digital noise reduction"},
    {at<&Ui_::btnDNF>,            nullptr,                  "DNF: digital notch filter"},
    {at<&Ui_::btnContour>,        nullptr,                  "CNT: contour filter"},
    {at<&Ui_::ckClarEnabled>,     nullptr,                  nullptr},
    {at<&Ui_::dial_Clarifier>,    "Clarifier knob",         nullptr},
    {at<&Ui_::btnClearClarifier>, nullptr,                  nullptr},
    {at<&Ui_::btnScan>,           nullptr,                  "Memory and VFO scan"},
    {at<&Ui_::rbScanUp>,          "Scan up",                nullptr},
    {at<&Ui_::rbScanDown>,        "Scan down",              nullptr},
    {at<&Ui_::Volume>,            "AF Gain",                "Audio volume"},
    {at<&Ui_::RFGain>,            "RF Gain",                nullptr},
    {at<&Ui_::Squelch>,           "Squelch",                nullptr},
    {at<&Ui_::MicGain>,           "Mic Gain",               nullptr},
    {at<&Ui_::Comp>,              "Comp level",             "Speech processor compression"},
    {at<&Ui_::MON>,               "MON level",              "Transmit monitor level"},
    {at<&Ui_::DNR>,               "DNR level",              "Digital noise reduction level"},
    {at<&Ui_::NBLvl>,             "NB Level",               "Noise blanker level"},
};

// Labels that stand for a control of the page.
struct BuddyRow {
    // The label that stands for the control.
    QWidget* (*label)(Ui_&);
    QWidget* (*control)(Ui_&);
};
// Each label becomes its control's buddy, so a screen reader takes the control's name from the
// label's text.
const BuddyRow generalPageBuddies[] = {
    {at<&Ui_::VFOType>,        at<&Ui_::VFO>},
    {at<&Ui_::lblB>,           at<&Ui_::VFOB>},
    {at<&Ui_::lbcbWidth>,      at<&Ui_::cbWidth>},
    {at<&Ui_::lblcbBand>,      at<&Ui_::cbBand>},
    {at<&Ui_::label_5>,        at<&Ui_::cbTunerSelect>},
    {at<&Ui_::label_9>,        at<&Ui_::cbNBWidth>},
    {at<&Ui_::label_10>,       at<&Ui_::cbNBRejection>},
    {at<&Ui_::label_15>,       at<&Ui_::cbClarSelect>},
    {at<&Ui_::lblAFGainlbl>,   at<&Ui_::Volume>},
    {at<&Ui_::lblRFGainlvl>,   at<&Ui_::RFGain>},
    {at<&Ui_::lblSquenchlvl>,  at<&Ui_::Squelch>},
    {at<&Ui_::lblMicGainlvl>,  at<&Ui_::MicGain>},
    {at<&Ui_::lblComp>,        at<&Ui_::Comp>},
    {at<&Ui_::lblMONlvl>,      at<&Ui_::MON>},
    {at<&Ui_::lblDNRlvl>,      at<&Ui_::DNR>},
    {at<&Ui_::lblNBLevel>,     at<&Ui_::NBLvl>},
};
// clang-format on

// The text on a colour the panel paints is black or white, whichever reads better on it.
void readableOn(QWidget* widget, QPalette::ColorRole background, QPalette::ColorRole text) {
    // The widget keeps the text colour its parent gives when that colour reaches minimumContrast
    // against the painted background. Otherwise it gets black or white, whichever contrasts more.
    // The parent's colour is read, not the widget's own, so an earlier switch to black or white
    // does not stick once the background changes.
    QPalette palette = widget->palette();
    const QColor behind = palette.color(background);
    const QColor own = widget->parentWidget()->palette().color(text);
    const QColor best = ContrastRatio(own, behind) >= minimumContrast ? own
                        : ContrastRatio(Qt::black, behind) >= ContrastRatio(Qt::white, behind)
                            ? QColor(Qt::black)
                            : QColor(Qt::white);
    // The palette is set only when the colour changes. setPalette raises another PaletteChange,
    // and the event filters that call this would otherwise call it again without end.
    if (palette.color(text) != best) {
        palette.setColor(text, best);
        widget->setPalette(palette);
    }
}

void checkedFromColour(QAbstractButton* button) {
    // On: green, the power button's red, split's blue (VFO B moved up).
    const QColor colour = button->palette().color(QPalette::Button);
    // The blocker keeps setChecked from emitting toggled, so the checked state only mirrors the
    // colour and sends nothing to the radio.
    const QSignalBlocker quiet(button);
    button->setChecked(colour == OnColour() || colour == PowerOnColour() || colour == QColor("blue"));
    readableOn(button, QPalette::Button, QPalette::ButtonText);
}

// A function button's colour is its state; its checked state follows every change of colour,
// without its signals, so that the state is there to read and to see, not only a colour.
class CheckedFollowsColour : public QObject {
public:
    using QObject::QObject;
    // Returning false lets the palette change reach the button as usual; the filter only watches.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                checkedFromColour(button);
        return false;
    }
};

// The lamp's colour in a word: "TX" while the radio transmits, "BSY" while its receiver is busy.
class LampText : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::PaletteChange)
            return false;
        // The cast holds because this filter is installed only on the TX/busy lamp, a QLabel.
        auto* lamp = static_cast<QLabel*>(watched);
        const QColor colour = lamp->palette().color(QPalette::Window);
        // Any colour other than the transmit and busy colours leaves the lamp without a word and
        // describes it as "receiving".
        const char* word = colour == TransmitColour() ? "TX" : colour == BusyColour() ? "BSY" : "";
        const char* said = colour == TransmitColour() ? "transmitting"
                           : colour == BusyColour()   ? "receiver busy"
                                                      : "receiving";
        readableOn(lamp, QPalette::Window, QPalette::WindowText);
        // The text and the description change only together, and only when the word does.
        if (lamp->text() != word) {
            lamp->setText(word);
            lamp->setAccessibleDescription(said);
        }
        return false;
    }
};

// These are the buttons whose colour shows their on/off state; each one gets the checked state
// that follows it.
QList<QAbstractButton*> functionButtons(const Ui::CorvaneClass& ui) {
    return {ui.btnPWR,   ui.btnTNR, ui.btnVox, ui.btnPRC,     ui.btnEQ,  ui.btnMON, ui.btnSPL,
            ui.btnQSPL,  ui.btnIPO, ui.btnATT, ui.btnNAR,     ui.btnNB,  ui.btnFST, ui.btnLOCK,
            ui.btnNotch, ui.btnDNR, ui.btnDNF, ui.btnContour, ui.btnScan};
}

} // namespace

namespace {

// Controls of the pages whose label does not say enough on its own (a group's "Low", a
// value label in the label's place, a glyph), by object name.
// clang-format off
const std::pair<const char*, const char*> pageNames[] = {
    {"cbMode",          "Mode"},
    {"cbMeterType",     "Meter type"},
    {"sbVoxDelay",      "VOX delay"},
    {"sbDataVoxDelay",  "Data VOX delay"},
    {"lvlHFSSBPower",   "HF SSB power"},
    {"lvlHFAMPower",    "HF AM power"},
    {"lvlHFPower",      "HF CW/Data power"},
    {"lvlVHFSSBPower",  "VHF SSB power"},
    {"lvlVHFAMPower",   "VHF AM power"},
    {"lvlVHFPower",     "VHF CW/Data power"},
    {"cbMicLow",        "Mic EQ low frequency"},
    {"lvlMicLow",       "Mic EQ low level"},
    {"lvlMicLowWidth",  "Mic EQ low width"},
    {"cbMicMid",        "Mic EQ mid frequency"},
    {"lvlMicMid",       "Mic EQ mid level"},
    {"lvlMicMidWidth",  "Mic EQ mid width"},
    {"cbMicHigh",       "Mic EQ high frequency"},
    {"lvlMicHigh",      "Mic EQ high level"},
    {"lvlMicHighWidth", "Mic EQ high width"},
    {"cbProcLow",       "Processor EQ low frequency"},
    {"lvlProcLow",      "Processor EQ low level"},
    {"lvlProcLowWidth", "Processor EQ low width"},
    {"cbProcMid",       "Processor EQ mid frequency"},
    {"lvlProcMid",      "Processor EQ mid level"},
    {"lvlProcMidWidth", "Processor EQ mid width"},
    {"cbProcHigh",      "Processor EQ high frequency"},
    {"lvlProcHigh",     "Processor EQ high level"},
    {"lvlProcHighWidth","Processor EQ high width"},
    {"lvlCWLCutFreq",   "CW low cut frequency"},
    {"lvlCWHCutFreq",   "CW high cut frequency"},
    {"lvlSSBLCutFreq",  "SSB low cut frequency"},
    {"lvlSSBHCutFreq",  "SSB high cut frequency"},
    {"lvlAMLCutFreq",   "AM low cut frequency"},
    {"lvlAMHCutFreq",   "AM high cut frequency"},
    {"lvlDATALCutFreq", "DATA low cut frequency"},
    {"lvlDATAHCutFreq", "DATA high cut frequency"},
    {"lvlRTTYLCutFreq", "RTTY low cut frequency"},
    {"lvlRTTYHCutFreq", "RTTY high cut frequency"},
    {"lvlDATAOut",      "DATA out level"},
};
// clang-format on

// A combo box reads its current item as its name; screen readers take its name from the label
// that stands for it. Where none stands beside it, a label only they read does.
void nameControl(QWidget* control, const QString& name) {
    // Every control gets the name. Only a combo box also gets the hidden buddy label below.
    control->setAccessibleName(name);
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo)
        return;
    // A hidden label, with the control's object name plus "Name", whose buddy is the combo box, so
    // the combo box's name comes from a label instead of its current item.
    auto* label = new QLabel(name, control->parentWidget());
    label->setObjectName(control->objectName() + "Name");
    label->setBuddy(control);
    label->adjustSize();
    label->hide();
}

} // namespace

// Names the controls of every page. Then it names the General page's controls, binds its labels,
// makes the function buttons checkable and ends with the value texts, the keyboard, speech and the
// page layout. A name in pageNames with no matching widget is skipped.
void Corvane::nameControls() {
    for (const auto& [object, name] : pageNames)
        if (auto* control = findChild<QWidget*>(object))
            nameControl(control, name);
    // The voice and keyer memories, one row each.
    for (int n = 1; n <= 5; ++n) {
        // The first memory's keyer widgets have no suffix and the others have "_n": n = 1 gives
        // "cbMK" and n = 3 gives "cbMK_3". The voice memory buttons and the keyer text fields take
        // the number directly in their names.
        const QString suffix = n == 1 ? QString() : QString("_%1").arg(n);
        if (auto* record = findChild<QWidget*>(QString("btnCh%1Load").arg(n)))
            record->setAccessibleName(QString("DVS record voice memory %1").arg(n));
        if (auto* play = findChild<QWidget*>(QString("btnCh%1Play").arg(n)))
            play->setAccessibleName(QString("DVS play voice memory %1").arg(n));
        if (auto* kind = findChild<QWidget*>("cbMK" + suffix))
            nameControl(kind, QString("Keyer memory %1 kind").arg(n));
        if (auto* text = findChild<QWidget*>(QString("lnMemKey_%1").arg(n)))
            text->setAccessibleName(QString("Keyer memory %1 text").arg(n));
        if (auto* play = findChild<QWidget*>("bnMkPlay" + suffix))
            play->setAccessibleName(QString("Play keyer memory %1").arg(n));
    }
    for (const NameRow& row : generalPageNames) {
        // Unlike pageNames, these rows reach ui members directly, so each widget must exist.
        QWidget* widget = row.widget(ui);
        if (row.name)
            widget->setAccessibleName(row.name);
        if (row.description)
            widget->setAccessibleDescription(row.description);
    }
    // The cast holds for every row of generalPageBuddies, each of whose labels is a QLabel.
    for (const BuddyRow& row : generalPageBuddies)
        static_cast<QLabel*>(row.label(ui))->setBuddy(row.control(ui));
    // One filter, owned by the window, serves all the function buttons.
    auto* follower = new CheckedFollowsColour(this);
    for (QAbstractButton* button : functionButtons(ui)) {
        // Without setCheckable, setChecked in checkedFromColour would have no effect.
        button->setCheckable(true);
        button->installEventFilter(follower);
        // A click that leaves the colour as it was (the power button waits for the radio)
        // leaves the state as it was too.
        connect(button, &QAbstractButton::clicked, this, [button] { checkedFromColour(button); });
    }
    describeValues();
    setUpKeyboard();
    speech = new Speech(
        radio, [this] { return frequencyModeWidth(); }, this);
    LayOutGeneralPage(ui, this, [this] { placeMeterScales(); });
}

// ---- values as the operator reads them ----

namespace {

// Built once on first use. It maps a registered control to the function that makes its value text.
std::map<const QObject*, std::function<QString()>>& valueTexts() {
    static std::map<const QObject*, std::function<QString()>> texts;
    return texts;
}

// A slider, knob or scroll bar whose value is a text of the panel's making.
class ValueTextControl : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ValueTextControl(QAbstractSlider* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    // The value is the panel's text. The description puts that text before the control's own
    // description: "50 %, Audio volume".
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return DescribedValue(widget());
        if (t == QAccessible::Description) {
            const QString own = QAccessibleWidget::text(t);
            const QString value = DescribedValue(widget());
            return own.isEmpty() ? value : value + ", " + own;
        }
        return QAccessibleWidget::text(t);
    }
    // Offering the value interface lets a screen reader read the range and the current value, and
    // lets it set the value.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return slider()->value(); }
    // A value set through accessibility moves the control the same way a user would.
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QAbstractSlider* slider() const { return static_cast<QAbstractSlider*>(widget()); }
};

// Only a registered slider gets this interface. Returning nullptr for any other object leaves it
// to Qt's own interfaces.
QAccessibleInterface* valueTextFactory(const QString&, QObject* object) {
    if (valueTexts().count(object) == 0)
        return nullptr;
    auto* control = qobject_cast<QAbstractSlider*>(object);
    if (!control)
        return nullptr;
    // A dial and a scroll bar keep their own roles; any other slider is a Slider.
    const QAccessible::Role role = qobject_cast<QDial*>(object)        ? QAccessible::Dial
                                   : qobject_cast<QScrollBar*>(object) ? QAccessible::ScrollBar
                                                                       : QAccessible::Slider;
    return new ValueTextControl(control, role);
}

// Rounded percent of full: 128 of 255 gives "50 %", and 15 of 30 also gives "50 %". The callers
// pass 255 or 30, never zero.
QString percentOf(int value, int full) {
    return QString("%1 %").arg(qRound(value * 100.0 / full));
}

} // namespace

void DescribeValue(QWidget* control, std::function<QString()> text) {
    // The factory is installed once, on the first call, however many controls are registered.
    static const bool installed = [] {
        QAccessible::installFactory(valueTextFactory);
        return true;
    }();
    (void)installed;
    valueTexts()[control] = std::move(text);
    // An interface made for it before (by an event while a screen reader listens) goes, so
    // that the next one reads the text.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
    // An interface already made for the control is not one of these, and it would keep reading the
    // plain number, so it is deleted and the next query goes through the factory.
    if (made && !dynamic_cast<ValueTextControl*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // The entry goes when the control is destroyed, so the map never looks up a deleted widget.
    QObject::connect(control, &QObject::destroyed, [control] { valueTexts().erase(control); });
}

// An unregistered control has no value text and gets an empty string.
QString DescribedValue(const QWidget* control) {
    const auto found = valueTexts().find(control);
    return found == valueTexts().end() ? QString() : found->second();
}

void Corvane::describeValues() {
    // clang-format off
    DescribeValue(ui.Volume,  [this] { return percentOf(ui.Volume->value(), 255); });
    // RF gain runs to 30, so it is scaled to percent; squelch, mic gain, compression and monitor
    // are read as percent as they stand.
    DescribeValue(ui.RFGain,  [this] { return percentOf(ui.RFGain->value(), 30); });
    DescribeValue(ui.Squelch, [this] { return QString("%1 %").arg(ui.Squelch->value()); });
    DescribeValue(ui.MicGain, [this] { return QString("%1 %").arg(ui.MicGain->value()); });
    DescribeValue(ui.Comp,    [this] { return QString("%1 %").arg(ui.Comp->value()); });
    DescribeValue(ui.MON,     [this] { return QString("%1 %").arg(ui.MON->value()); });
    DescribeValue(ui.DNR,     [this] { return QString("level %1").arg(ui.DNR->value()); });
    DescribeValue(ui.NBLvl,   [this] { return QString("level %1").arg(ui.NBLvl->value()); });
    DescribeValue(ui.hsIFShift, [this] { return QString("%1 Hz").arg(ui.hsIFShift->value()); });
    DescribeValue(ui.dial_Clarifier, [this] {
        // The clarifier reads the offset the radio reported, not the knob's position.
        return QString("%1 Hz").arg(radio.clarifier.reported().offset); });
    DescribeValue(ui.dial_VFOA, [this] {
        // A frequency of 0 reads as "not known".
        return vfoAFrequency ? FrequencyDisplay(static_cast<int>(vfoAFrequency)) + " MHz" : QString("not known"); });
    DescribeValue(ui.dial_VFOB, [this] {
        return vfoBFrequency ? FrequencyDisplay(static_cast<int>(vfoBFrequency)) + " MHz" : QString("not known"); });
    // clang-format on
    // A settings page's slider or spin box says what its value label says.
    for (const MenuRow& row : PageTables::menuRows()) {
        // Rows without a widget or value label are skipped. The label is read each time, so the
        // value text follows whatever the label shows.
        if (!row.widget || !row.label)
            continue;
        auto* control = findChild<QAbstractSlider*>(row.widget);
        auto* label = findChild<QLabel*>(row.label);
        if (control && label)
            DescribeValue(control, [label] { return label->text(); });
    }

    // The TX/busy lamp says its state in a word besides its colour.
    ui.lblBusyIndicator->setAccessibleName("TX/busy lamp");
    ui.lblBusyIndicator->setAlignment(Qt::AlignCenter);
    // The filter is owned by the window and sets the lamp's word at each change of its colour.
    ui.lblBusyIndicator->installEventFilter(new LampText(this));
    // The meter's reading as text, kept as the bar moves.
    ui.gv_meter->setAccessibleDescription("no reading yet");
    // The voice keyer's help reads in the page's text colour, on a dark palette too.
    if (auto* help = findChild<QLabel*>("label_24"))
        help->setStyleSheet("background: transparent;");
    // The meter in the palette's colours: the bar in the text colour on the base colour.
    *meterState.meterBarBrush = QBrush(palette().color(QPalette::Text));
    // The bar follows the page's text colour, so it stays visible on a dark palette too.
    meterState.meterBarPen->setColor(palette().color(QPalette::Text));
    if (QGraphicsScene* scene = ui.gv_meter->scene()) {
        scene->setBackgroundBrush(palette().color(QPalette::Base));
        scene->clear();
    }
    // Every repaint of the meter scene refreshes the description, so it follows the bar.
    if (QGraphicsScene* scene = ui.gv_meter->scene())
        connect(scene, &QGraphicsScene::changed, this,
                [this] { ui.gv_meter->setAccessibleDescription(meterReading()); });
    // Status messages are announced: the live label takes each as its name and raises an alert.
    auto* liveStatus = new QLabel(statusBar());
    liveStatus->setObjectName("liveStatus");
    statusBar()->addPermanentWidget(liveStatus);
    connect(statusBar(), &QStatusBar::messageChanged, liveStatus, [liveStatus](const QString& message) {
        // A cleared status bar is not announced.
        if (message.isEmpty())
            return;
        liveStatus->setAccessibleName(message);
        QAccessibleEvent alert(liveStatus, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    });
}

// Puts the meter into words: an S-unit while receiving, and the meter type with its share of the
// scale while transmitting.
QString Corvane::meterReading() const {
    const bool sending = radio.transmitting.reported(false);
    // The receive bar spans the view's geometry, the transmit bars its contents.
    const double full = sending ? ui.gv_meter->contentsRect().width() : ui.gv_meter->width();
    // A view of zero width gives a share of 0 instead of dividing by zero.
    const double share = full > 0 ? meterState.meterBarRect.width() / full : 0;
    const int reading =
        radio.sMeter.known() && !sending ? radio.sMeter.reported() : qBound(0, qRound(share * 255), 255);
    if (!sending) {
        // S9 sits at 130 of 255; above it 60 dB share the rest of the scale.
        if (reading <= 130)
            return QString("S%1").arg(qRound(reading * 9.0 / 130));
        return QString("S9 plus %1 dB").arg(qRound((reading - 130) * 60.0 / 125));
    }
    const QString meter = ui.cbMeterType->currentText();
    // On the PO meter the power setting is named as well, when the radio has reported it.
    if (meter == "PO" && radio.powerWatts.known())
        return QString("Transmitting, power setting %1 W, PO %2 % of scale")
            .arg(radio.powerWatts.reported())
            .arg(qRound(share * 100));
    return QString("Transmitting, %1 %2 % of scale").arg(meter).arg(qRound(share * 100));
}
