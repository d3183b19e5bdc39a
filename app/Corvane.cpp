#include "app/Corvane.h"
#include "app/pages/settings_backup.h"
#include "app/timeouts.h"
#include "app/trace.h"
#include "net/sharing.h"

#include <QBrush>
#include <QPen>
#include <QPixmapCache>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

#include <fmt/format.h>
#include <sqlite3.h>

namespace {

// Every change of a button's colour gives it a new palette, and the style caches the button's
// look under each palette it has seen: a panel toggled for hours fills Qt's 10 MiB pixmap cache
// with looks that are never drawn again. A smaller cache holds all the looks on show.
constexpr int paintCacheKiB = 2048;

void limitPaintCache() {
    QPixmapCache::setCacheLimit(paintCacheKiB);
}

// The tab titles a point smaller than the pages. Set on the tab bar alone: a style sheet on the
// tab widget would put every control of every page under the style sheet engine, which makes
// each of them slower to polish and to paint.
void showTabsSmaller(Ui::CorvaneClass& ui) {
    QFont font = ui.tabWidget->tabBar()->font();
    font.setPointSize(11);
    ui.tabWidget->tabBar()->setFont(font);
}

// The IF shift and clarifier controls wait until their check boxes are ticked.
void disableOffControls(Ui::CorvaneClass& ui) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.hsIFShift, ui.label_15, ui.cbClarSelect, ui.dial_Clarifier,
                                         ui.lblClarifierValue, ui.btnClearClarifier})
        w->setEnabled(false);
}

} // namespace

Corvane::Corvane(QWidget* parent)
    : QMainWindow(parent), voiceMemoryTimer(new QTimer(this)), modeChangeTimer(new QTimer(this)),
      restoreTimer(new QTimer(this)) {
    readBack.chainTimer = new QTimer(this);
    meterState.meterPollTimer = new QTimer(this);
    chainClock.start();
    limitPaintCache();
    ui.setupUi(this);
    showTabsSmaller(ui);
    placeMeterScales();
    disableOffControls(ui);
    InitDatabase();
    meterState.meterBarPen = new QPen(Qt::black);
    meterState.meterBarBrush = new QBrush(Qt::black, Qt::SolidPattern);
    meterState.meterBackgroundBrush = new QBrush(Qt::white, Qt::SolidPattern);
    createMeterScene();
    connectSignals();
    fillLists();
    startSharing();
    defaultButtonColour = palette().color(QPalette::Button);
    statusBar()->clearMessage();
    nameControls();
    showStartStatus();
}

// The window lives until the process ends; releasing the port and the database here keeps
// them free for whoever opens them next (a test, say, that builds another window).
Corvane::~Corvane() {
    delete sharing;
    sharing = nullptr;
    closeDialogs();
    if (serialPort) {
        serialPort->disconnect(this);
        delete serialPort;
    }
    sqlite3_close(database);
    delete meterState.meterBarPen;
    delete meterState.meterBarBrush;
    delete meterState.meterBackgroundBrush;
}

void Corvane::connectPort() {
    if (!serialPort)
        return;
    connect(serialPort, &RadioLink::readyRead, this, &Corvane::OnRadioRead);
    connect(serialPort, &RadioLink::aboutToClose, this, &Corvane::OnPortClosing);
    connect(serialPort, &RadioLink::serialError, this, &Corvane::onPortError);
    connect(serialPort, &RadioLink::bytesWritten, this, &Corvane::onBytesWritten);
    connect(serialPort, &RadioLink::connected, this, &Corvane::onLinkConnected);
    connect(serialPort, &RadioLink::failed, this, &Corvane::onLinkFailed);
    connect(serialPort, &RadioLink::settingsRefused, this, [this](const QString& reason) {
        Trace(fmt::format("{:s}\r\n", reason.toStdString()));
        statusBar()->showMessage(reason, 10000);
    });
}

void Corvane::connectSignals() {
    connectPort();
    readBack.chainTimer->setInterval(100);
    connect(readBack.chainTimer, &QTimer::timeout, this, &Corvane::checkChainTimeouts);
    for (QTimer* timer : {modeChangeTimer, restoreTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(readTimeoutMs);
    }
    connect(modeChangeTimer, &QTimer::timeout, this, &Corvane::onModeChangeUnanswered);
    connect(restoreTimer, &QTimer::timeout, this, &Corvane::finishRestore);
    connect(&radio, &Radio::RadioState::changed, this, &Corvane::showRadio);
    // The front panel's combo-box slots do not follow the on_<object>_<signal> names.
    connect(ui.cbMode, QOverload<int>::of(&QComboBox::activated), this, &Corvane::on_cbModeActivated);
    connect(ui.cbBand, QOverload<int>::of(&QComboBox::activated), this, &Corvane::on_cbBandActivated);
    connect(ui.cbWidth, QOverload<int>::of(&QComboBox::activated), this, &Corvane::on_cbWidthActivated);
    connect(ui.cbClarSelect, QOverload<int>::of(&QComboBox::activated), this,
            &Corvane::on_cbClarSelectActivated);
    connect(ui.cbTunerSelect, QOverload<int>::of(&QComboBox::activated), this,
            &Corvane::on_cbTunerSelectActivated);
    connect(ui.cbNBWidth, QOverload<int>::of(&QComboBox::activated), this, &Corvane::on_cbNBWidthActivated);
    connect(ui.cbNBRejection, QOverload<int>::of(&QComboBox::activated), this,
            &Corvane::on_cbNBRejectionActivated);
    connectPageRows();
    connectContestingPage();
    // The backup buttons go in the CAT group, in code: the Misc page's form is shared with
    // others, and its columns have no height to spare for a group of their own.
    SettingsBackup::Host host;
    host.send = [this](const std::string& command) { return sendIfOpen(command, false); };
    host.read = [this](const std::string& command) { write(command); };
    host.readingBack = [this] { return readBackInProgress; };
    backup = new SettingsBackup(radio, std::move(host), this, ui.gpCAT, ui.catForm);
}

void Corvane::fillLists() {
    // Polish the main combo boxes before the first answer can set them.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.cbBand, ui.cbMode, ui.cbWidth, ui.cbTunerSelect})
        w->ensurePolished();
    // cbBand's index is the band code: the amateur bands in order, then general coverage.
    namespace CAT = Yaesu::Commands::FT891;
    for (const CAT::BandRange& band : CAT::bandRanges)
        ui.cbBand->addItem(band.name);
    ui.cbBand->addItem(CAT::generalCoverageName);
    const char* tuners[] = {"OFF", "EXTERNAL", "ATAS", "LAMP"};
    for (int i = 0; i < 4; ++i)
        ui.cbTunerSelect->addItem(tuners[i], i);
}

void Corvane::showStartStatus() {
    if (!serialPort)
        return;
    if (serialPort->isOpen()) {
        statusBar()->showMessage("Reading Radio Power Status..", 1000);
        queryPowerStatus();
    } else if (serialPort->connecting()) {
        // Connected or not, the network port says so later (app/network_link.cpp).
        statusBar()->showMessage(
            QString("Connecting to the radio's network port at %1").arg(serialPort->place()));
    } else if (!serialPort->isNetwork()) {
        offerAnotherPort();
    }
}
