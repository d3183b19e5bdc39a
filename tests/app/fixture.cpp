/*
 * Sets up a window under test with a private configuration folder, its trace messages captured and
 * a pseudo-terminal standing in for the radio, and supplies the helpers that drive it. The
 * constructor redirects configuration and logging before anything else. start() writes network and
 * sharing settings into state.db, then builds the window inside withPortDialog, so a port dialog
 * shown during construction is answered from a polling timer. The helpers run the Qt event loop in
 * short slices while moving bytes through the pseudo-terminal, so the window's reads and writes
 * happen between the test's own steps. The derived fixtures add a front panel past its power
 * query, and a simulated radio past its start-up read-back.
 */
#include "tests/app/fixture.h"
#include "storage/sharing_settings.h"

#include "dialogs/PortSettings.h"
#include "storage/tables.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QStatusBar>
#include <QTimer>
#include <QtTest/QTest>

#include <sqlite3.h>
#include <sys/ioctl.h>

namespace {
// Set only between the fixture's constructor and destructor; while it is null, every message goes
// on to the previous handler.
std::vector<std::string>* capturedTrace = nullptr;
QtMessageHandler previousHandler = nullptr;

// Keeps messages of the corvane.trace category as plain text in the test's trace lines and hands
// every other message to the handler installed before; the category is compared as a whole name,
// so a category that merely starts with it is forwarded.
void captureTrace(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (capturedTrace && context.category && QByteArray(context.category) == "corvane.trace")
        capturedTrace->push_back(message.toStdString());
    else if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

WindowTest::WindowTest() {
    // Set before any window exists, so the window finds its configuration, and so its state.db,
    // under the temporary folder that databasePath() also builds on.
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    capturedTrace = &traceLines;
    previousHandler = qInstallMessageHandler(captureTrace);
    // Lets debug messages of the trace category through the category filter, so that they reach
    // captureTrace at all.
    QLoggingCategory::setFilterRules("corvane.trace.debug=true");
}

WindowTest::~WindowTest() {
    // The window goes first, while the handler still captures, so messages written during its
    // teardown still land in traceLines. Clearing the pointer afterwards keeps a later message
    // from writing into a vector that is about to be destroyed.
    window.reset();
    qInstallMessageHandler(previousHandler);
    capturedTrace = nullptr;
}

QString WindowTest::databasePath() const {
    return configHome.path() + "/Corvane/state.db";
}

void WindowTest::storePort(const std::string& name, int baudRate) {
    EXPECT_TRUE(Storage::StorePortIn(configHome.path() + "/Corvane", name, baudRate));
}

std::vector<std::vector<std::string>> WindowTest::query(const std::string& sql) const {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    // Opened read-only and without creating, so a state.db that does not exist yet gives no rows
    // rather than an empty file. A statement error also just yields the rows read so far, so the
    // test sees a mismatch instead of a crash.
    if (sqlite3_open_v2(databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    // A NULL column becomes an empty string, so callers cannot tell NULL from
                    // empty text; numbers come back as text, e.g. count(*) gives "10".
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(text ? text : "");
                }
                rows.push_back(row);
            }
        }
        // Sits outside the prepare check because a failed prepare leaves statement null, and
        // finalizing a null statement does nothing.
        sqlite3_finalize(statement);
    }
    // Closed whether or not the open succeeded: SQLite may hand back a handle even on failure, and
    // closing a null handle is a no-op.
    sqlite3_close(db);
    return rows;
}

// Into whatever state.db the test prepared; one that is not a database stays as it is.
void WindowTest::storeNetworkSettings() {
    if (!networkSettings)
        return;
    // sqlite3_open creates a missing file but not missing folders, so the Corvane folder is made
    // first.
    QDir().mkpath(QFileInfo(databasePath()).path());
    sqlite3* db = nullptr;
    if (sqlite3_open(databasePath().toUtf8().constData(), &db) == SQLITE_OK) {
        Storage::StoreNetworkSettings(db, *networkSettings);
        // Nor does the XML-RPC server listen on its port; the tests of it choose one of their own.
        Storage::SharingSettings sharing;
        sharing.xmlRpcEnabled = false;
        Storage::StoreSharingSettings(db, sharing);
    }
    sqlite3_close(db);
}

Corvane& WindowTest::start() {
    // Written before construction, so the settings are already in state.db when the window starts.
    storeNetworkSettings();
    withPortDialog([this] {
        window = std::make_unique<Corvane>();
        // Copied inside the same action, right after construction, so the dialog watcher still
        // covers the constructor.
        CorvaneTestAccess::meterPolling(*window) = meterPolling;
    });
    return *window;
}

void WindowTest::withPortDialog(const std::function<void()>& action) {
    // The dialog runs its own event loop inside the action; look for it from a timer. A port that
    // does not open brings the dialog again, which gets the same answer.
    auto* watcher = new QTimer;
    // Polls every 10 ms; the dialog's own modal loop keeps processing timers, so this lambda runs
    // while the action is blocked inside it. Without a handler, the dialog is rejected after the
    // failure is recorded, so the test does not hang in that loop.
    QObject::connect(watcher, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<PortSettings*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogShown = true;
        if (onDialog)
            onDialog(*dialog);
        else {
            ADD_FAILURE() << "the port dialog was shown";
            dialog->reject();
        }
    });
    watcher->start(10);
    action();
    // The timer has no parent, so it is deleted here; a dialog shown after the action returns is
    // no longer answered.
    delete watcher;
}

void WindowTest::answerPortDialog(const QString& portName, const QString& baud, bool accept) {
    // Captured by value, so the answer outlives the caller's strings and serves every repeat of
    // the dialog. setEditText puts the name in the combo box's edit field even when the name is
    // not one of its items.
    onDialog = [=](PortSettings& dialog) {
        dialog.ui.comboBox->setEditText(portName);
        dialog.ui.comboBox_2->setCurrentText(baud);
        if (accept)
            dialog.ui.okButton->click();
        else
            dialog.ui.cancelButton->click();
    };
}

void WindowTest::runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    // A busy loop with at most 5 ms of event processing per call, so timers and port reads fire
    // while the clock runs; it can overshoot ms by about one slice.
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool WindowTest::runEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // done is checked before the clock. A condition that is already true returns true without
    // running any events, and one that turns true in the last slice still counts, even past
    // timeoutMs.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::string WindowTest::radioReceives(const std::string& until, int timeoutMs) {
    std::string received;
    runEventsUntil(
        [&] {
            received += radio.readAvailable();
            // An empty until never matches, so the loop runs for the whole timeout;
            // radioReceivesFor relies on that. Whether until was found is not returned: callers
            // compare the text, which also catches extra bytes around it.
            return !until.empty() && received.find(until) != std::string::npos;
        },
        timeoutMs);
    return received;
}

std::string WindowTest::radioReceivesFor(int ms) {
    return radioReceives({}, ms);
}

int WindowTest::bytesWaitingAtWindow() const {
    int waiting = 0;
    // FIONREAD on the slave side counts the bytes the master wrote that the window's port has not
    // read yet; if the ioctl fails, waiting stays 0.
    ioctl(radio.slaveFd(), FIONREAD, &waiting);
    return waiting;
}

void WindowTest::radioSends(const std::string& bytes, int settleMs) {
    // In slices, with the window reading in between: the terminal's buffer is small.
    constexpr size_t slice = 512;
    // E.g. 1200 bytes go as 512, 512 and 176, with 5 ms of events after the first two slices only.
    for (size_t at = 0; at < bytes.size(); at += slice) {
        radio.write(std::string_view(bytes).substr(at, slice));
        if (at + slice < bytes.size())
            runEventsFor(5);
    }
    // However busy the machine, the window has read everything before the settle time starts.
    runEventsUntil([this] { return bytesWaitingAtWindow() == 0; }, 3000);
    // settleMs counts from the moment the window has drained its side; replyTo passes 0 and waits
    // for quiet instead.
    runEventsFor(settleMs);
}

bool WindowTest::windowIdle() const {
    const RadioLink* port = window ? CorvaneTestAccess::port(*window) : nullptr;
    // Three conditions: nothing unread on the slave, nothing left in the port's write buffer, and
    // no command queued in the window's outbox. With no window, only the first applies.
    return bytesWaitingAtWindow() == 0 && (!port || port->bytesToWrite() == 0) &&
           (!window || CorvaneTestAccess::outboxEmpty(*window));
}

std::string WindowTest::radioReceivesUntilQuiet(int quietMs, int timeoutMs) {
    std::string received;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    while (clock.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const std::string bytes = radio.readAvailable();
        // Incoming bytes, or a window that is still busy, restart the quiet clock. The loop ends
        // early only once the window is idle and no bytes have come for quietMs (30 ms of silence
        // after the last byte with the default); timeoutMs bounds the whole wait.
        if (!bytes.empty() || !windowIdle()) {
            received += bytes;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            break;
        }
    }
    return received;
}

std::string WindowTest::replyTo(const std::string& answer) {
    // Drops whatever the window wrote earlier, so the result holds only the reply to answer.
    radio.readAvailable();
    radioSends(answer, 0);
    return radioReceivesUntilQuiet();
}

bool WindowTest::readBackEndsOn(Sim::PtyRadio& simulator, int timeoutMs) {
    const auto pump = [] { QApplication::processEvents(QEventLoop::AllEvents, 5); };
    // The window's VX; read marks the end of the chain; after it, the window must be enabled again
    // within 3 s.
    if (!simulator.waitForCommand("VX;", std::chrono::milliseconds(timeoutMs), pump) ||
        !runEventsUntil([this] { return window->isEnabled(); }, 3000))
        return false;
    // The outcome of the quiet wait is ignored: it only gives trailing answers time to arrive, so
    // the result depends on the two checks above alone.
    simulator.waitForQuiet(std::chrono::milliseconds(200), std::chrono::seconds(3), pump);
    return true;
}

void WindowTest::playReadBackEnd(const std::string& information) {
    // A failing ASSERT here only returns from this helper; the calling test goes on unless it
    // checks for fatal failures.
    radioSends("PS1;");
    ASSERT_EQ(radioReceives("IF;"), "IF;");
    radioSends(information);
    ASSERT_EQ(radioReceives("OI;"), "OI;");
    // Played before VX0; is sent, so the window takes VX0; as the answer to the read it now waits
    // for.
    CorvaneTestAccess::awaitRead(*window, "VX;");
    radioSends("VX0;");
}

bool WindowTest::startShown(const std::string& port) {
    storePort(port, 38400);
    start();
    window->show();
    window->activateWindow();
    // True once the window is active; QTest gives up after its default timeout.
    return QTest::qWaitForWindowActive(window.get());
}

void FrontPanelTest::SetUp() {
    // The window opens the pseudo-terminal slave as its stored port, at 38400 baud.
    ASSERT_TRUE(startShown(radio.slavePath()));
    ASSERT_EQ(radioReceives("PS;", 3000), "aslkdfk;PS;");
    // A radio that is switched off: it answers, so no read-back starts and no word about a
    // silent port comes up in the middle of a test.
    radioSends("PS0;", 0);
}

void FrontPanelTest::focus(QWidget* widget) {
    // Mouse focus reason, as a click would give; if focus did not take, the check fails and names
    // the widget.
    widget->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(widget->hasFocus()) << widget->objectName().toStdString();
}

// Over the status bar, where a press moves no control.
void FrontPanelTest::pressMouse() {
    // The status bar's geometry is in its parent's coordinates, here the window's, which is what a
    // press on the window handle takes.
    const QPoint at = window->statusBar()->geometry().center();
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    // Confirms the application registered the press, since tests that use this rely on a held
    // button.
    ASSERT_NE(QApplication::mouseButtons(), Qt::NoButton);
}

void FrontPanelTest::releaseMouse() {
    const QPoint at = window->statusBar()->geometry().center();
    // The same point as the press, so no move happens between the two.
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

void FrontPanelTest::execute(const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened read-write and created if missing; the SQL text is printed when it fails.
    ASSERT_EQ(sqlite3_open(databasePath().toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

void SimulatorPanelTest::SetUp() {
    ASSERT_TRUE(startShown(simulator.slavePath()));
    ASSERT_TRUE(readBackEndsOn(simulator));
    // Drops the start-up traffic, so simulatorReceives and simulatorCommands see only commands
    // sent during the test.
    simulator.clearReceived();
}

// The window lets go of its port before the simulated radio stops.
void SimulatorPanelTest::TearDown() {
    window.reset();
}

bool SimulatorPanelTest::simulatorReceives(const std::string& command, int timeoutMs) {
    const auto pump = [] { QApplication::processEvents(QEventLoop::AllEvents, 5); };
    return simulator.waitForCommand(command, std::chrono::milliseconds(timeoutMs), pump);
}

std::vector<std::string> SimulatorPanelTest::simulatorCommands() const {
    std::vector<std::string> texts;
    // In the order the simulator recorded them, as text only.
    for (const Sim::ReceivedCommand& received : simulator.received())
        texts.push_back(received.text);
    return texts;
}
