#pragma once

// Reads that other programs send to the radio as they stand (an XML-RPC client's
// rig.cat_string, a program on the virtual port), one at a time on the radio's one line, in
// turn with the window's own commands. An ID; read goes out behind each: the radio answers in
// order, so the read's answer is the last message with its mnemonic (and selector) before the
// identity, and the reports of earlier sets that come first are not taken for it. Nothing
// with it before the identity (or the radio's "?;" for it, or a second): no answer.

#include <QObject>

#include <deque>
#include <functional>
#include <optional>
#include <string>

class QTimer;

class RadioReads : public QObject {
    Q_OBJECT
public:
    // Sends a command to the radio; false when it cannot go out (the line is down). `handed`
    // runs when it leaves for the port: only what the radio says after that answers it.
    using Send = std::function<bool(const std::string&, std::function<void()> handed)>;
    // The radio's answer, or nothing: refused ("?;"), unanswered, or the line down.
    using Done = std::function<void(std::optional<std::string>)>;

    // Whether a read may go out now: while the window reads the radio back (or scans its
    // memory channels) an answer of the same kind would be taken for the window's own.
    using Ready = std::function<bool()>;

    RadioReads(Send send, Ready ready, QObject* parent = nullptr);
    ~RadioReads() override;

    void ask(const std::string& read, Done done);
    // Every message from the radio; true when it answered the read waiting (and is taken).
    bool take(const std::string& answer);
    bool waiting() const { return !queue.empty() && onLine; }

    // The answer a read waits for begins with this.
    static std::string answerPrefix(const std::string& read);

private:
    struct Read {
        std::string read;
        Done done;
    };
    void sendNext();
    void finish(std::optional<std::string> answer);

    Send send;
    Ready ready;
    std::deque<Read> queue;
    bool sent = false;   // the read is with the window, on its way to the radio
    bool onLine = false; // and has left for the port
    bool fenced = false; // the identity read went out behind it
    bool refused = false;
    std::optional<std::string> heard; // the newest message with its mnemonic since it left
    quint64 readNumber = 0;
    QTimer* timer = nullptr;
    QTimer* readyWait = nullptr;
};
