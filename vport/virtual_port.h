#pragma once

// A virtual FT-891: a pseudo-terminal that other programs open as if it were the radio's CAT
// port (a logger that knows only "Yaesu FT-891 on a serial port"). A link at the chosen path
// leads to it. What the program writes is the radio's own CAT, taken command by command by
// PortCommands; this class owns the pseudo-terminal and the program's coming and going.

#include "vport/port_commands.h"

#include <QObject>
#include <QString>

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
    void sendToProgram(const std::string& bytes);
    void lostProgram();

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
    PortCommands commands;
};
