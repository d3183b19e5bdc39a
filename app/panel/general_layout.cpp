// The General page in Qt layouts: the window grows with its fonts and the screen's scale,
// nothing is cut short, and the operator may make it larger; its size is kept for the next start.
#include "app/panel/general_layout.h"

#include "storage/tables.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window's size as designed, and the least it opens at.
constexpr QSize designedSize(963, 685);
constexpr int meterBarHeight = 21;

QSettings panelSettings() {
    return QSettings(Storage::DatabaseFolder() + "panel.ini", QSettings::IniFormat);
}

QVBoxLayout* column(std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* layout = new QVBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    if (stretch)
        layout->addStretch();
    return layout;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets)
        layout->addWidget(w);
    if (stretch)
        layout->addStretch();
    return layout;
}

// The meter's bar and its scales keep their places from the bar's width; the area holds them
// without a layout and puts the bar at its full width whenever it is resized.
class MeterArea : public QObject {
public:
    MeterArea(QWidget* area, QGraphicsView* bar, int scaleAbove, std::function<void()> placeScales)
        : QObject(area), area(area), bar(bar), scaleAbove(scaleAbove), placeScales(std::move(placeScales)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const int x = area->fontMetrics().horizontalAdvance("60 dB") / 2;
            bar->setGeometry(x, scaleAbove,
                             area->width() - 2 * x - area->fontMetrics().horizontalAdvance("0"),
                             meterBarHeight);
            placeScales();
            // The scales go on the area's top row, each label as wide as its text.
            for (QWidget* w : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (w == bar)
                    continue;
                QRect g = w->geometry();
                const int wide = std::max(g.width(), w->sizeHint().width());
                const int high = std::min(scaleAbove, std::max(16, w->sizeHint().height()));
                g = QRect(g.center().x() - wide / 2, scaleAbove - high, wide, high);
                w->setGeometry(g.intersected(area->rect()).width() == wide
                                   ? g
                                   : g.translated(g.right() > area->rect().right()
                                                      ? area->rect().right() - g.right()
                                                      : -g.left(),
                                                  0));
            }
        }
        return false;
    }

private:
    QWidget* area;
    QGraphicsView* bar;
    int scaleAbove; // the scale's row above the bar
    std::function<void()> placeScales;
};

// Keeps the window's size (not its place: the desktop puts it) for the next start.
class SizeKeeper : public QObject {
public:
    explicit SizeKeeper(QMainWindow* window) : QObject(window), window(window) {
        timer.setSingleShot(true);
        timer.setInterval(500);
        connect(&timer, &QTimer::timeout, this, [this] { keep(); });
    }
    ~SizeKeeper() override {
        if (timer.isActive())
            keep();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize && window->isVisible())
            timer.start();
        return false;
    }

private:
    void keep() { panelSettings().setValue("window/size", window->size()); }
    QMainWindow* window;
    QTimer timer;
};

} // namespace

void LayOutGeneralPage(Ui::CorvaneClass& ui, QMainWindow* window, std::function<void()> placeScales) {
    QWidget* page = ui.tab;

    // The meter: its type, and the bar with the scale labels above it.
    auto* meter = new QWidget(page);
    meter->setObjectName("meterArea");
    const int scaleAbove = std::max(20, ui.lblS1->sizeHint().height());
    meter->setMinimumHeight(scaleAbove + meterBarHeight);
    meter->setMinimumWidth(ui.gv_meter->width());
    meter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QWidget* scales[] = {
        ui.lblS1,     ui.lblS3,      ui.lblS5,      ui.lblS7,      ui.lblS9,      ui.lblS20db,  ui.lblS40db,
        ui.lblS60,    ui.lbl1swr,    ui.lbl1_5swr,  ui.lbl2swr,    ui.lbl3swr,    ui.lblinfswr, ui.lbl0watt,
        ui.lbl10watt, ui.lbl20watt,  ui.lbl50watt,  ui.lbl100watt, ui.lbl150watt, ui.lblalc,    ui.lbl0A,
        ui.lbl5A,     ui.lbl10A,     ui.lbl15A,     ui.lbl20A,     ui.lbl25A,     ui.lbl30A,    ui.lblComp_0,
        ui.lblComp_5, ui.lblComp_10, ui.lblComp_15, ui.lblComp_20, ui.lblComp_25, ui.lblComp_30};
    for (const QWidget* scale : scales) {
        auto* label = const_cast<QWidget*>(scale);
        const bool shown = label->isVisibleTo(page);
        label->setParent(meter);
        label->setVisible(shown);
    }
    const bool barShown = ui.gv_meter->isVisibleTo(page);
    ui.gv_meter->setParent(meter);
    ui.gv_meter->setVisible(barShown);
    meter->installEventFilter(new MeterArea(meter, ui.gv_meter, scaleAbove, std::move(placeScales)));

    // The VFO frequency in its big font: room for every digit.
    ui.VFO->setMinimumWidth(ui.VFO->fontMetrics().horizontalAdvance(" 88.888.888 ") + 16);
    ui.VFO->setMinimumHeight(ui.VFO->fontMetrics().height() + 12);
    ui.VFOB->setMinimumWidth(ui.VFOB->fontMetrics().horizontalAdvance(" 88.888.888 ") + 8);
    ui.dial_VFOA->setMinimumSize(50, 64);
    ui.dial_VFOB->setMinimumSize(50, 50);
    ui.dial_Clarifier->setMinimumSize(50, 50);
    ui.hsIFShift->setMinimumWidth(150);

    auto* vfoBlock = new QVBoxLayout;
    vfoBlock->addLayout(row({ui.btnUp, ui.btnMtoA, ui.btnAtoM, ui.btnSwapVandM, ui.btnMemEdit}));
    auto* vfoRow = new QHBoxLayout;
    vfoRow->addLayout(column({ui.VFOType, ui.btnDn, ui.cbMode}, false));
    vfoRow->addWidget(ui.VFO, 1);
    vfoRow->addLayout(column({ui.lblBusyIndicator, ui.dial_VFOA}, false));
    vfoBlock->addLayout(vfoRow);
    auto* meterRow = new QHBoxLayout;
    meterRow->addWidget(ui.cbMeterType, 0, Qt::AlignBottom);
    meterRow->addWidget(meter, 1);
    vfoBlock->addLayout(meterRow);
    vfoBlock->addLayout(row({ui.dial_VFOB, ui.lblB, ui.lblVFOBMode, ui.VFOB, ui.btnQSPL}));
    auto* ifShift = new QVBoxLayout;
    ifShift->addWidget(ui.ckIFShift);
    ifShift->addWidget(ui.hsIFShift);
    auto* switches = row({ui.ckTXWatch}, false);
    switches->addLayout(ifShift, 1);
    switches->addWidget(ui.ckMox);
    vfoBlock->addLayout(switches);
    vfoBlock->addLayout(row({ui.btnAtoB, ui.btnBtoA, ui.btnAB}));
    vfoBlock->addStretch();

    // The scan group's own layout.
    auto* scan = new QVBoxLayout(ui.groupBox_9);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.btnScan, ui.rbScanUp, ui.rbScanDown})
        scan->addWidget(w);
    auto* clarifier = new QHBoxLayout;
    clarifier->addWidget(ui.lblClarifierValue, 1);
    clarifier->addWidget(ui.dial_Clarifier);

    auto* top = new QHBoxLayout;
    top->addLayout(column({ui.btnPWR, ui.btnTNR, ui.btnVox, ui.btnPRC, ui.btnEQ, ui.btnMON, ui.btnSPL}));
    top->addLayout(vfoBlock, 1);
    top->addLayout(column({ui.btnIPO, ui.btnATT, ui.btnNAR, ui.btnNB, ui.btnFST, ui.btnLOCK, ui.btnNotch}));
    top->addLayout(column({ui.lbcbWidth, ui.cbWidth, ui.lblcbBand, ui.cbBand, ui.btnTune, ui.bnZeroIn}));
    top->addLayout(column({ui.btnDNR, ui.btnDNF, ui.btnContour, ui.label_5, ui.cbTunerSelect, ui.label_9,
                           ui.cbNBWidth, ui.label_10, ui.cbNBRejection}));
    auto* clarifierColumn = column({ui.groupBox_9, ui.ckClarEnabled, ui.label_15, ui.cbClarSelect}, false);
    clarifierColumn->addLayout(clarifier);
    clarifierColumn->addWidget(ui.btnClearClarifier);
    clarifierColumn->addStretch();
    top->addLayout(clarifierColumn);

    // The level sliders under their labels, each column as wide as the others.
    auto* levels = new QGridLayout;
    const std::pair<QLabel*, QWidget*> sliders[] = {
        {ui.lblAFGainlbl, ui.Volume},   {ui.lblRFGainlvl, ui.RFGain}, {ui.lblSquenchlvl, ui.Squelch},
        {ui.lblMicGainlvl, ui.MicGain}, {ui.lblComp, ui.Comp},        {ui.lblMONlvl, ui.MON},
        {ui.lblDNRlvl, ui.DNR},         {ui.lblNBLevel, ui.NBLvl}};
    int at = 0;
    for (const auto& [label, slider] : sliders) {
        label->setWordWrap(false);
        label->setAlignment(Qt::AlignCenter);
        slider->setMinimumHeight(120);
        levels->addWidget(label, 0, at);
        levels->addWidget(slider, 1, at, Qt::AlignHCenter);
        levels->setColumnStretch(at++, 1);
    }
    levels->setRowStretch(1, 1);
    ui.splitter->hide();

    // The firmware versions: a caption and its value in each row.
    auto* firmware = new QFormLayout(ui.tab_3);
    firmware->setFormAlignment(Qt::AlignCenter);
    firmware->addRow(ui.label_17, ui.lblMain);
    firmware->addRow(ui.label_18, ui.lblDSP);
    firmware->addRow(ui.label_19, ui.lblLCD);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(top);
    pageLayout->addLayout(levels, 1);

    // The window: no longer fixed; it opens at its designed size, or larger when its fonts need
    // it, or at the size the operator left it.
    ui.statusBar->setMinimumSize(0, 0);
    ui.statusBar->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setMinimumSize(0, 0);
    const QSize least = window->minimumSizeHint().expandedTo(designedSize);
    window->setMinimumSize(least);
    const QSize kept = panelSettings().value("window/size").toSize();
    window->resize(kept.isValid() ? kept.expandedTo(least) : least);
    window->installEventFilter(new SizeKeeper(window));
}

void FitTexts(QWidget* dialog) {
    QRect all;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
            auto* label = qobject_cast<QLabel*>(w);
            const QSize needed = label && label->wordWrap()
                                     ? QSize(w->width(), label->heightForWidth(w->width()))
                                 : label ? w->sizeHint()
                                         : w->minimumSizeHint();
            w->resize(w->size().expandedTo(needed));
        }
    }
    // Widgets in a layout of a hand-placed box: the box grows to what its layout needs.
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->layout() && w->parentWidget() == dialog)
            w->resize(w->size().expandedTo(w->layout()->sizeHint()));
    for (QWidget* w : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            all |= w->geometry();
    const QSize size = dialog->size().expandedTo(QSize(all.right() + 12, all.bottom() + 12));
    dialog->setMaximumSize(dialog->maximumSize().expandedTo(size));
    dialog->resize(size);
}
