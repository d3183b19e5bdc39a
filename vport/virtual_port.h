#pragma once

// A virtual FT-891: a pseudo-terminal that other programs open as if it were the radio's CAT
// port (a logger that knows only "Yaesu FT-891 on a serial port"). A link at the chosen path
// leads to it. What the program writes is the radio's own CAT; each command is taken in turn:
// the program's own auto-information setting is kept here, reads the window knows are answered
// at once, other reads go to the radio one at a time and its answer comes back, and sets go to
// the radio as they stand.

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <string>

class QSocketNotifier;
class QTimer;
class RadioReads;

class VirtualPort : public QObject {
    Q_OBJECT
public:
    struct Host {
        // The answer to a read the window knows from the radio's record; nothing otherwise.
        std::function<std::optional<std::string>(const std::string& read)> known;
        // A set for the radio; false when it is refused (the program gets "?;").
        std::function<bool(const std::string& set)> set;
        // The program closed the port: whatever it keyed is released.
        std::function<void()> closed;
        // Whether the radio's line takes another command now. A program that writes faster than
        // the line carries waits, as on a slow serial line, and never fills the window's outbox.
        std::function<bool()> lineHasRoom;
    };

    // A command longer than this (without its ";") is no command of the radio's.
    static constexpr int maxCommandLength = 64;
    // The program's commands read and not yet handled; beyond this it is not read on.
    static constexpr std::size_t maxWaitingCommands = 16;

    VirtualPort(Host host, RadioReads& reads, QObject* parent = nullptr);
    ~VirtualPort() override;

    // Opens a new pseudo-terminal and links `path` to it (an existing link there is replaced;
    // any other file is not). False, with errorString(), when it cannot.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return master >= 0; }
    QString path() const { return linkPath; }
    // The pseudo-terminal the link leads to.
    QString devicePath() const { return slavePath; }
    QString errorString() const { return error; }
    // Whether a program has the port open.
    bool programConnected() const { return connected; }

    // Every message from the radio: with auto-information on for the program, the radio's
    // reports go to it as well. The answer to the program's own read is given it by the reads.
    void radioReported(const std::string& message);

    // What the program wrote and what it was sent, for the trace.
signals:
    void programOpened();
    void programClosed();

private:
    void onReadable();
    void watchForProgram();
    void handle(const std::string& command);
    void next();
    void sendToProgram(const std::string& bytes);
    void lostProgram();
    static bool isRead(const std::string& command);

    Host host;
    RadioReads& reads;
    int master = -1;
    QString linkPath, slavePath, error;
    QSocketNotifier* notifier = nullptr;
    // With no program on the other end the master reads nothing but hang-ups: it is looked at
    // on a timer instead until a program opens the port.
    QTimer* openWatch = nullptr;
    // Looks again whether the line has room for the program's next command.
    QTimer* lineWait = nullptr;
    bool connected = false;
    std::string buffer;
    std::deque<std::string> commands;
    // A read of the program's is with the radio: the program's next command waits for it.
    bool busy = false;
    // The program's AI setting: whether the radio's reports go to it.
    bool autoInformation = false;
    // The program's set since the radio last answered one of its reads: its reads go to the
    // radio, behind the set, until then.
    bool setSinceRead = false;
    // A set of the program's just went out: a "?;" from the radio now refuses it.
    qint64 lastSetAtMs = -1;
    quint64 generation = 0; // a new program on the port does not get the old one's answers
};
