#include "net/radio_reads.h"

#include "app/timeouts.h"

#include <QPointer>
#include <QTimer>

namespace {
// How soon a read held back for the window's own reads is looked at again.
constexpr int readyWaitMs = 50;
// How long a read may wait in the window for the line before it is given up.
constexpr int queueAllowanceMs = 2000;
// The read behind each program's read; the FT-891 answers it whatever it is doing.
const std::string fence = "ID;";
} // namespace

RadioReads::RadioReads(Send send, Ready ready, QObject* parent)
    : QObject(parent), send(std::move(send)), ready(std::move(ready)), timer(new QTimer(this)),
      readyWait(new QTimer(this)) {
    readyWait->setSingleShot(true);
    readyWait->setInterval(readyWaitMs);
    connect(readyWait, &QTimer::timeout, this, &RadioReads::sendNext);
    timer->setSingleShot(true);
    timer->setInterval(readTimeoutMs);
    // The identity never came: the newest message with the read's mnemonic is the best there is.
    connect(timer, &QTimer::timeout, this, [this] { finish(refused ? std::nullopt : heard); });
}

// The programs still waiting go with their servers, which close after this: none is called
// back into a half-destroyed window.
RadioReads::~RadioReads() = default;

std::string RadioReads::answerPrefix(const std::string& read) {
    return read.empty() || read.back() != ';' ? read : read.substr(0, read.size() - 1);
}

void RadioReads::ask(const std::string& read, Done done) {
    queue.push_back({read, std::move(done)});
    if (!sent)
        sendNext();
}

void RadioReads::sendNext() {
    while (!queue.empty() && !sent) {
        if (ready && !ready()) {
            readyWait->start();
            return;
        }
        const auto handed = [this, guard = QPointer<RadioReads>(this), generation = ++readNumber] {
            if (!guard || !sent || generation != readNumber)
                return;
            onLine = true;
            timer->start(readTimeoutMs);
        };
        sent = true;
        heard.reset();
        refused = false;
        if (send(queue.front().read, handed)) {
            fenced = queue.front().read != fence && send(fence, {});
            // A read that waits behind others in the window has its second from when it leaves.
            if (!onLine)
                timer->start(readTimeoutMs + queueAllowanceMs);
            return;
        }
        sent = false;
        Read failed = std::move(queue.front());
        queue.pop_front();
        failed.done(std::nullopt);
    }
}

bool RadioReads::take(const std::string& answer) {
    if (!waiting())
        return false;
    if (answer == "?;") {
        if (!fenced) {
            finish(std::nullopt);
            return true;
        }
        refused = true;
        return true;
    }
    const std::string prefix = answerPrefix(queue.front().read);
    const bool withPrefix =
        answer.size() >= prefix.size() + 1 && answer.compare(0, prefix.size(), prefix) == 0;
    if (fenced && answer.compare(0, 2, "ID") == 0) {
        finish(refused ? std::nullopt : heard);
        return true;
    }
    if (!withPrefix)
        return false;
    if (fenced)
        heard = answer;
    else
        finish(answer);
    return true;
}

void RadioReads::finish(std::optional<std::string> answer) {
    timer->stop();
    sent = false;
    onLine = false;
    fenced = false;
    heard.reset();
    if (queue.empty())
        return;
    Read done = std::move(queue.front());
    queue.pop_front();
    // The next read goes out before the caller hears of this one, which may ask again.
    sendNext();
    done.done(std::move(answer));
}
