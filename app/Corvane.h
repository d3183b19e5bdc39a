#pragma once

#include "ui_Corvane.h"

#include "app/answer_times.h"
#include "app/answers/meter_state.h"
#include "app/band_mode_restore.h"
#include "app/line_state.h"
#include "app/outbox.h"
#include "app/panel/tuning_burst.h"
#include "app/port_feed.h"
#include "app/radio_link.h"
#include "app/readback_state.h"
#include "cat/ft891.h"
#include "radio/radio_state.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QRectF>
#include <QSerialPort>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class ContourUI;
class ManualNotchUI;
class MemoryChannelEditorUI;
class SettingsBackup;
class Speech;
class QGraphicsRectItem;
class QLabel;
class QPushButton;
class QRadioButton;
class QLineEdit;
class QTimer;
class NetServer;
class XmlRpcServer;
class VirtualPort;
class Sharing;
struct sqlite3;
namespace Storage {
struct BandModeSettings;
} // namespace Storage
// The settings pages' rows (app/pages/menu_rows.h).
struct MenuRow;
struct ReadList;
enum class LoadedWhen : std::uint8_t;

// The main window: owns the form, the one CAT port, the state database and every piece of
// state that outlives one call. Its member functions live in the file of the subsystem that
// owns them (app/, app/answers/, app/panel/, app/pages/, storage/).
class Corvane : public QMainWindow {
    Q_OBJECT
    friend struct AnswerTable;
    friend struct FunctionTable;
    friend struct ToggleTable;
    // Tests set and read the panel's state (NAR, BFO values, flags) through it.
    friend struct CorvaneTestAccess;
    // The settings pages' rows name the page flags and the rows with their own function.
    friend struct PageTables;

public:
    explicit Corvane(QWidget* parent = nullptr);
    ~Corvane() override;

public slots:
    // --- port (app/port.cpp) ---
    void OnPortClosing();
    void onPortError(QSerialPort::SerialPortError error);
    void on_pbPortSettings_clicked();

    // --- framing (app/framing.cpp) ---
    void OnRadioRead();
    Yaesu::Commands::FT891::CommandType CommandType(std::string answer) const;

    // --- answers (app/answers/dispatch.cpp) ---
    void ProcessCommmand(std::string answer);

    // --- front panel: typed frequencies, dials, clarifier (app/panel/tuning.cpp) ---
    void on_VFO_returnPressed();
    void on_VFOB_returnPressed();
    void on_dial_VFOA_valueChanged(int position);
    void on_dial_VFOB_valueChanged(int position);
    void on_ckClarEnabled_stateChanged(int state);
    void on_cbClarSelectActivated(int index);
    void on_dial_Clarifier_valueChanged(int position);
    void on_btnClearClarifier_clicked();
    void on_bnZeroIn_clicked();

    // --- front panel: VFO and memory buttons, split (app/panel/vfo.cpp) ---
    void on_btnUp_clicked();
    void on_btnDn_clicked();
    void on_btnAtoB_clicked();
    void on_btnBtoA_clicked();
    void on_btnAB_clicked();
    void on_btnAtoM_clicked();
    void on_btnSwapVandM_clicked();
    void on_btnSPL_clicked();
    void on_btnQSPL_clicked();

    // --- front panel: mode, band and width (app/panel/mode_band_width.cpp) ---
    void on_cbModeActivated(int index);
    void on_cbBandActivated(int index);
    void on_cbWidthActivated(int index);

    // --- front panel: function toggles and power (app/panel/toggles.cpp) ---
    void on_btnATT_clicked();
    void on_btnIPO_clicked();
    void on_btnNAR_clicked();
    void on_btnNB_clicked();
    void on_btnFST_clicked();
    void on_btnLOCK_clicked();
    void on_btnMON_clicked();
    void on_btnPRC_clicked();
    void on_btnEQ_clicked();
    void on_btnVox_clicked();
    void on_btnTNR_clicked();
    void on_btnDNR_clicked();
    void on_btnDNF_clicked();
    void on_btnScan_clicked();
    void on_btnTune_clicked();
    void on_btnPWR_clicked();
    void on_ckMox_stateChanged(int state);
    void on_ckTXWatch_stateChanged(int state);
    void on_cbTunerSelectActivated(int index);
    void on_cbNBWidthActivated(int index);
    void on_cbNBRejectionActivated(int index);

    // --- front panel: level sliders and IF shift (app/panel/levels.cpp) ---
    void on_Volume_valueChanged(int value);
    void on_RFGain_valueChanged(int value);
    void on_Squelch_valueChanged(int value);
    void on_MON_valueChanged(int value);
    void on_DNR_valueChanged(int value);
    void on_NBLvl_valueChanged(int value);
    void on_ckIFShift_stateChanged(int state);
    void on_hsIFShift_valueChanged(int value);
    void OnMicGainChanged(int value);

    // --- meter (app/answers/meters.cpp) ---
    void on_cbMeterTypeActivated(int index);

    // --- contour, manual notch and memory editor buttons (app/panel/dialogs.cpp) ---
    void on_btnContour_clicked();
    void on_btnNotch_clicked();
    void on_btnMemEdit_clicked();

public:
    // --- the dialogs' changes to the radio (app/panel/dialogs.cpp) ---
    // Connected to the dialogs' signals when they open.
    void on_ContourFrequency_valueChanged(int hz);
    void on_ContourLevel_valueChanged(int level);
    void on_ContourWidth_valueChanged(int width);
    void on_hsNotchLevelValueChanged(int value);
    void on_cbIFNotchActivated(int index);

    // --- power (app/port.cpp) ---
    void queryPowerStatus();
    void powerOn();
    void powerOff();

    // --- read-back (app/readback.cpp) ---
    void startReadBack();

    // --- settings pages (app/pages/menu_engine.cpp) ---
    // A click on a tab, also on the current one (keyboard page changes do not count).
    void on_uitabClicked(int index);

    // --- parts of their own: the programs that share the radio (net/sharing.h), and the
    // backup of the radio's menu (app/pages/settings_backup.h) ---
    NetServer* networkServer() const;
    XmlRpcServer* xmlRpcServer() const;
    VirtualPort* virtualPort() const;
    SettingsBackup* settingsBackup() const { return backup; }

    // --- Contesting page (app/pages/contesting_page.cpp) ---
    static constexpr int voiceChannelCount = 5;
    // What a voice channel of the radio's voice memory is doing; its buttons' icons show it.
    enum class VoiceState : std::uint8_t { Idle, Recording, Playing };
    void onContestingTabClicked();

    // --- band and mode memory (app/panel/band_mode_memory.cpp, app/band_mode_restore.cpp) ---
    // A band or mode of -1 stands for the current index of cbBand or cbMode: the pair shown.
    std::pair<int, int> shownPair(int band, int mode) const;
    bool HasBandModeSettings(int band, int mode);
    void InsertBandModeSettings(int band, int mode);
    void RestoreBandModeSettings(int band, int mode);
    void SaveBandModeSettings(int band, int mode);
    void takeRestoreStep(BandModeRestore::Step step);
    // The line went away or the radio was switched off: nothing of it is known, nothing waits.
    void forgetRadio(bool poweredOff = false);

    // --- contour memory (app/panel/contour_memory.cpp) ---
    void SaveContourSettings();
    bool LoadContourSettings();

    // --- mode, band and width display (app/panel/mode_band_width.cpp) ---
    void UpdateModeDisplay(int modeCode);
    void onModeChangeUnanswered();
    void LookUpBand();
    // `store` keeps the shown width as the current band and mode's choice.
    void UpdateWidthDisplay(int widthCode, bool store = true);
    int& bfoValue(std::size_t family); // the last BFO value of a mode family
    // A BFO menu item's value (11-07, 07-07, 10-11, 08-12) picks the sideband the mode shows;
    // false for any other item.
    bool showBfoValue(int menuNumber, int value);

private:
    // --- sending (app/port.cpp) ---
    // Queues one command for the radio. No open check: answer handling only runs when bytes
    // have arrived, and a command for a closed port is dropped. The port drains by its own
    // notifier; `flush` is no longer needed and kept for the callers.
    void write(const std::string& command, bool flush = true);
    // The same for the operator's actions: nothing at all is sent while the port is closed.
    bool sendIfOpen(const std::string& command, bool flush = true);
    // Both come here: false when the command cannot go out (the port closed, a reopened device
    // not yet known as the radio, its lane of the outbox full). `handed` runs when it leaves
    // for the port.
    bool queueCommand(const std::string& command, std::function<void()> handed = {});
    // Hands the outbox's commands to the port, whole, while the line has room for them.
    void feedPort();
    void onBytesWritten(qint64 bytes);
    // What a command handed to the port does to the transmitter.
    void noteTransmitCommand(const std::string& command);
    // A release that cannot go out now is owed: it goes first when the radio is back.
    void oweIfRelease(const std::string& command);

    // --- read-back chain (app/readback.cpp) ---
    // An answer (skipping: a read the radio refused or never answered) moves the chain on,
    // when it is the answer to a read the chain is waiting for.
    void takeChainStep(Yaesu::Commands::FT891::CommandType kind, const std::string& message, bool skipping);
    void writeChainRead(const std::string& read, bool stepsChain = true);
    void skipOldestChainRead(bool timedOut);
    void checkChainTimeouts();
    void endReadBack();
    // The radio stopped answering: the read-back ends unfinished and the window is usable.
    void abandonReadBack();
    // Leaves the read-back: no read waited for, no progress shown.
    void stopReadBack();
    // What to check when the radio does not answer on this port at this speed.
    void showRadioSilent();

    // --- answer handlers (app/answers/) ---
    // Each takes its answer parsed (see the answer table in app/answers/dispatch.cpp).
    void onUnknownAnswer(const std::string& answer);
    void onPowerAnswer(int state);
    void onIdentityAnswer(int id);
    void paintButton(QWidget* button, const QColor& colour);
    // Green for 1, the default colour for 0; other states leave the button as it is.
    void showOnOff(QWidget* button, int state);

    // --- function and level answers (app/answers/functions.cpp) ---
    // The table engine: applies a reported function state or level to its widget.
    void applyFunctionAnswer(Yaesu::Commands::FT891::CommandType kind, Yaesu::Commands::FT891::IntPair value);
    void onTunerAnswer(int state);
    void onNoiseReductionAnswer(int state);
    // Effects of the rows that do more than light a button or move a slider.
    void showAutoInformation(Yaesu::Commands::FT891::IntPair value);
    void showClarifier(Yaesu::Commands::FT891::IntPair value);
    void showIFShift(Yaesu::Commands::FT891::IntPair value);
    void showMonitor(Yaesu::Commands::FT891::IntPair value);
    void showNarrow(Yaesu::Commands::FT891::IntPair value);
    void showNoiseReduction(Yaesu::Commands::FT891::IntPair value);
    void showNoiseReductionLevel(Yaesu::Commands::FT891::IntPair value);
    void showNoiseBlankerLevel(Yaesu::Commands::FT891::IntPair value);
    void showRadioStatus(Yaesu::Commands::FT891::IntPair value);
    void showScan(Yaesu::Commands::FT891::IntPair value);
    void showSplitWatch(Yaesu::Commands::FT891::IntPair value);
    void showUnlock(Yaesu::Commands::FT891::IntPair value);

    // --- contour, notch and memory channel answers (app/answers/dialog_answers.cpp) ---
    void showContourSwitch(Yaesu::Commands::FT891::IntPair value);
    void showContourFrequency(Yaesu::Commands::FT891::IntPair value);
    void onNotchAnswer(Yaesu::Commands::FT891::IntPair value);
    void onMemoryChannelAnswer(Yaesu::Commands::FT891::ChannelRecord channel);
    // The scan of channels 1-99 asks for the next channel, or ends after 99.
    void advanceMemoryScan();
    // The answer to the ID; read behind a channel's read: every answer to that read has come.
    void onMemoryScanFence();
    bool readMemoryChannel(int channel);
    void stopMemoryScan();
    void onMemoryChannelUnanswered();

    // --- the dialogs (app/panel/dialogs.cpp) ---
    void openContourDialog();
    void openNotchDialog();
    void writeMemoryChannels();
    // Closes the open dialogs while the window is still whole (the contour dialog stores its
    // settings as it closes).
    void closeDialogs();

    // --- meter answers and the meter poll (app/answers/meters.cpp) ---
    void onMeterAnswer(Yaesu::Commands::FT891::IntPair reading);
    void onSMeterAnswer(int level);
    void onMeterSelectAnswer(int meter);
    void onTransmitAnswer(int state);
    void onBusyAnswer(int state);
    void placeMeterScales();
    void createMeterScene();
    // The bar of gv_meter's scene; nullptr when gv_meter has no scene.
    QGraphicsRectItem* meterBar();
    // Puts the bar at meterBarRect in a scene of `sceneRect`.
    void drawMeterBar(QGraphicsRectItem* bar, const QRectF& sceneRect);
    void busyCheck(float level, float threshold);
    void paintBusyLabel(const QColor& colour);
    // The scale labels for receiving, or for transmitting with the meter `meterType`.
    void showMeterScale(bool transmit);
    void pollMeter();

    // --- menu answers and the settings pages (app/pages/menu_engine.cpp) ---
    // An EX answer, whole: lands on its item's row. A malformed one throws and changes nothing.
    void applyMenuAnswer(const std::string& answer);
    // Shows a value on the row's widget and label without sending anything back.
    void showRowValue(const MenuRow& row, int value);
    // The operator changed the row's widget: one command to the radio when the row's guard allows.
    void sendRowChange(const MenuRow& row, int widgetValue);
    bool answerDropped(const MenuRow& row) const;
    void setPageLoaded(const MenuRow& row, LoadedWhen when);
    void showRowLabel(const MenuRow& row, int value);
    void connectPageRows();
    // The row's control or label by its object name, looked up once: an answer per menu item
    // would otherwise search the whole window.
    QWidget* rowWidget(const char* name);
    std::unordered_map<const char*, QWidget*> rowWidgets;
    void readPage(const ReadList& reads);
    // Rows with an effect of their own.
    void setCatRate(int code);
    void keepContourLevel(int value);
    void keepContourWidth(int value);
    void keepNotchValue(int value);

    // --- Contesting page (app/pages/contesting_page.cpp) ---
    void connectContestingPage();
    void voiceButtonClicked(int channel, VoiceState activity);
    void startVoiceChannel(int channel, VoiceState activity);
    void stopVoiceChannel(int channel, VoiceState activity);
    // The voice memory timer: a recording has reached the radio's limit.
    void on_timerTimeout();
    void onRadioInformationAnswer(Yaesu::Commands::FT891::IntPair information);
    void enableVoiceButtons(QPushButton* active);
    void showVoiceStates();
    void playKeyerMemory(int memory);
    void storeKeyerMemory(int memory);
    void onKeyerMemoryAnswer(const Yaesu::Commands::FT891::KeyerMemoryRecord& memory);

    // --- page answers other than EX (app/answers/page_answers.cpp) ---
    // A menu item's value as another command reports it (NL, SD, VG, VD): kept for the
    // settings file, and the confirmation a restore of that item waits for.
    void onItemReported(int item, int value);
    void onDimmerAnswer(const Yaesu::Commands::FT891::DimmerRecord& levels);
    void onAgcAnswer(int value);
    void onPowerLevelAnswer(int watts);
    void onVoxDelayAnswer(int ms);
    void onVoxGainAnswer(int level);
    // Rows of the function table that land on the CW and FM pages.
    void showKeySpeed(Yaesu::Commands::FT891::IntPair value);
    void showKeyPitch(Yaesu::Commands::FT891::IntPair value);
    void showBreakInDelay(Yaesu::Commands::FT891::IntPair value);
    void showRepeaterOffset(Yaesu::Commands::FT891::IntPair value);
    void showTone(Yaesu::Commands::FT891::IntPair value);
    void showDcsCode(Yaesu::Commands::FT891::IntPair value);
    void showToneMode(Yaesu::Commands::FT891::IntPair value);
    void showApfSwitch(Yaesu::Commands::FT891::IntPair value);
    void showApfLevel(Yaesu::Commands::FT891::IntPair value);

    // --- CW and FM page controls that are not rows (app/pages/mode_pages.cpp) ---
    void connectModePages();
    // The APF level and width act only while the APF is on.
    void enableApfControls(bool on);
    void enableKeyerByMode();
    // The tone squelch mode's buttons, in the order of the radio's CT values 0 to 3.
    std::array<QRadioButton*, 4> toneModeButtons() const;
    void sendToneMode(int mode);

    // --- frequency, VFO, mode and width answers (app/answers/frequency.cpp) ---
    void onFrequencyAAnswer(int hertz);
    void onFrequencyBAnswer(int hertz);
    void onInformationAnswer(const Yaesu::Commands::FT891::InformationRecord& info);
    void onOppositeInformationAnswer(const Yaesu::Commands::FT891::InformationRecord& info);
    void onModeAnswer(int modeCode);
    void onWidthAnswer(Yaesu::Commands::FT891::IntPair width);
    void onBandChangeStep();
    void finishRestore();

    // --- function toggles (app/panel/toggles.cpp) ---
    // Switches the function of a toggle button of the General page (its colour is its state).
    void toggle(QWidget* button);
    void noiseReductionSwitched(bool on);
    void notchFilterSwitched(bool on);

    // --- levels (app/panel/levels.cpp) ---
    // A new DNR level is kept for the current band and mode, unless stored settings are on their way.
    void keepNoiseReductionLevel();
    // The IF shift check box's text and the scroll bar's enabled state, from the two widgets.
    void showIFShiftState();
    void enableClarifierControls(bool on);

    // --- front panel helpers (app/panel/) ---
    // The operator's choices in cbMode and cbWidth (app/panel/mode_band_width.cpp).
    void chooseMode(int index);
    void chooseWidth(int index);
    // The dial step of the current mode, from the dial-step settings of the Misc page.
    int dialStep() const;
    // A frequency typed into `edit`, or nothing (with a status bar message) when it is none.
    std::optional<int> typedFrequency(const QLineEdit* edit);
    // Whether the panel's width and DNR are the current pair's: no restore waits or is on its
    // way, and the radio's frequency lies in the band cbBand shows.
    bool bandModeSettled() const;
    // Whether the radio's last reported frequency lies in the band cbBand shows (or is not
    // known yet): only then do the panel's width and DNR belong to cbBand's band.
    bool radioOnShownBand() const;
    // False, with a status bar message, while the radio has not reported the frequency.
    bool frequencyKnown(unsigned int hertz, const char* vfo);

    // --- keyboard and screen readers (app/panel/accessibility.cpp, app/panel/shortcuts.cpp,
    // app/panel/speech.cpp) ---
    // The shortcuts' table (keys, what they do, the action), in the order of the keyboard page.
    struct Shortcut;
    static const std::vector<Shortcut>& shortcuts();
    void nameControls();
    void describeValues();
    void setUpKeyboard();
    // The keys the knobs and sliders would take for a jump.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void tuneSteps(int steps);
    void stepMode(int by);
    void stepBand(int by);
    void showKeyboardHelp();
    QString meterReading() const;
    QString frequencyModeWidth() const;
    // Says `text` on the status bar's live label, which screen readers announce, and aloud
    // when `aloud` and speech is on.
    void announce(const QString& text, bool aloud = false);
    Speech* speech = nullptr;

    // --- construction (app/Corvane.cpp) ---
    void connectSignals();
    void fillLists();
    void showStartStatus();

    // --- state database (storage/database.cpp) ---
    void InitDatabase();
    void SavePortSettings(const std::string& portName, int baudRate);
    bool openDatabase(const std::string& path);
    void openSerialPort(const QString& name, int baudRate);
    void connectPort();
    // A new port or speed from Port Settings: the new port replaces the open one and the
    // start begins again on it. False when it does not open (the old port stays).
    bool switchSerialPort(const QString& name, int baudRate);
    void showDatabaseUnavailable();

    // --- why a port does not open (app/port_errors.cpp) ---
    void offerAnotherPort();

    // --- the programs that share the radio: the rigctld and XML-RPC servers, the virtual port
    // (net/sharing.h); what they reach of the window (app/sharing_host.cpp) ---
    void startSharing();
    // Deleted first when the window closes: what a program keyed is released on the port.
    Sharing* sharing = nullptr;

public:
    Ui::CorvaneClass ui;

private:
    // The radio's CAT port: a serial device, or ser2net's port on the network (app/radio_link.h).
    RadioLink* serialPort = nullptr;
    sqlite3* database = nullptr;
    std::string receiveBuffer;
    QColor defaultButtonColour;
    QTimer* voiceMemoryTimer = nullptr;
    // Voice channels 1 to 5; at most one is not idle.
    std::array<VoiceState, voiceChannelCount> voiceStates{};
    QPointer<MemoryChannelEditorUI> memoryEditor;
    MeterState meterState;
    int ssbBfo = 0, cwBfo = 0, dataBfo = 0, rttyBfo = 0;
    int narrowOn = 0;
    unsigned int vfoAFrequency = 0;
    unsigned int vfoBFrequency = 0;
    int quickSplitFrequency = 0;
    int widthOffset = 0;
    QStringList widthList;
    int dnrEnabled = 0;
    int currentModeIndex = 0, currentBandIndex = 0;
    int contourEnabled = 0, contourFrequency = 0, contourLevel = 0, contourWidth = 0;
    int dialAPrevious = 0, dialBPrevious = 0;
    bool memoryScanActive = false;
    int memoryScanChannel = 1;
    // Channels the scan has read whose ID; answer is still to come, oldest first.
    std::deque<int> memoryScanFences;
    // The memory channel the radio is on, by its last IF answer; 0 outside memory mode.
    int memoryChannelOn = 0;
    std::mutex databaseMutex;
    bool outputPowerLoaded = false, miscLoaded = false, txEqLoaded = false, amLoaded = false,
         contestingLoaded = false, cwLoaded = false, dataLoaded = false, fmLoaded = false, rttyLoaded = false,
         ssbLoaded = false, voxLoaded = false;
    bool readBackInProgress = false;
    bool powerQueryPending = false;
    std::string lastAnswer;
    // Built when first opened, hidden when closed (app/panel/open_dialog.h).
    QPointer<ManualNotchUI> manualNotchDialog;
    QPointer<ContourUI> contourDialog;
    int notchMenuValue = 0;
    int notchPosition = 0; // tens of Hz, as last reported or set; 0 while unknown
    // A channel the radio does not answer is skipped after a while.
    QTimer* memoryScanTimer = nullptr;

    ReadBackState readBack;
    // The window's monotonic clock, started at construction.
    QElapsedTimer chainClock;
    int powerQueries = 0; // power queries sent so far; the newest one's silence is reported
    // The port as it was chosen (QSerialPort::portName() drops "/dev/").
    QString portPath;
    int portBaudRate = 0;

    // --- the way to the radio (app/port.cpp) ---
    Outbox outbox;
    // While set, what the window sends is a network client's set (app/sharing_host.cpp).
    bool sendingForNetwork = false;
    PortFeed portFeed;
    // The keying a TX or MX command acts on; nullptr for any other command.
    Keying* keyingFor(const std::string& command);

    // --- tuning ---
    TuningBurst tuningA, tuningB;
    // The mode code the radio last reported (IF, MD); -1 until it has.
    int radioModeCode = -1;
    // Ends a mode change that never brings its SH answer, and a restore whose closing AC
    // read is never answered: neither waits longer than a read.
    QTimer *modeChangeTimer = nullptr, *restoreTimer = nullptr;

    // --- the radio as it last reported itself, and the band/mode restore ---
    Radio::RadioState radio;
    BandModeRestore restore;
    void showRadio(Radio::Field field); // the panel follows the record (app/panel/radio_display.cpp)

    // --- DNR level: stored once a burst of changes is over ---
    QTimer* dnrSaveTimer = nullptr;
    int dnrSaveBand = -1, dnrSaveMode = -1;

    // Shown for the whole run when state.db could not be opened or is not a database.
    QLabel* databaseWarning = nullptr;

    // The Misc page's buttons that save the radio's menu to a file and restore it.
    SettingsBackup* backup = nullptr;

    // --- a line that goes away (app/link.cpp), a radio that falls silent (app/answers/meters.cpp) ---
    // The port failed under the window (the adapter or the radio's USB port went away, or a
    // read or write on it failed): it is closed, and reopened on the same path when it returns.
    void loseLine(const QString& reason);
    void closeLostPort();
    void tryReopen();
    // For the operator's actions: false, said once in the status bar, while the line is down.
    bool lineOpen();
    // Whether `command` may go out while a reopened device is being checked; says once why not.
    bool checkAllows(const std::string& command);
    // Why the device now at the port's path is not the radio's (another USB serial number or
    // /dev/serial/by-id name, or the device that was refused before); empty when it may be.
    QString deviceRefusal() const;
    void rememberRadioDevice();
    // The reopened device did not answer as the radio: it is closed again and waited past.
    // `remember`: it is not opened again until another device takes the path.
    void refuseDevice(const QString& reason, bool remember);
    void askIdentity();
    // True when `id` answered the check of a reopened device (the window's model check
    // then has nothing to do).
    bool identityChecked(int id);
    // After a lost line: TX0; (and MX0;) when the panel or a client may have keyed the radio.
    void sendOwedRelease();
    // Every message from the radio, whatever it is, shows it is listening.
    void heardFromRadio();
    // The meter reads are the heartbeat: too long without any answer to them and the radio is
    // taken for silent, and asked once a second until it answers again.
    void checkHeartbeat(qint64 now);
    LineState lineState;
    // --- the radio's port on the network, and the line's answer time (app/network_link.cpp) ---
    // A network port connected (at start, after a switch or after a loss), or not.
    void onLinkConnected();
    void onLinkFailed(const QString& reason);
    // After a loss, the port is open again: only the power sequence goes out until it answers.
    void linkReopened();
    // A network line with no answer for the heartbeat's time is dropped and connected again;
    // true when it was (a serial line stays, and the radio is taken for silent).
    bool lineStalled();
    void noteAnswerTime(qint64 ms);
    void noteMeterAnswerTime();
    void showRoundTrip();
    AnswerTimes answerTimes;
    QString linkFaultSaid;
    QLabel* roundTrip = nullptr;
};
