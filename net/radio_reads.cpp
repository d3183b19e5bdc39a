#include "net/radio_reads.h"

#include "app/timeouts.h"

#include <QPointer>
#include <QTimer>

namespace {
// How soon a read held back for the window's own reads is looked at again.
constexpr int readyWaitMs = 50;
// How long a read may wait in the window for the line before it is given up.
constexpr int queueAllowanceMs = 2000;
} // namespace

RadioReads::RadioReads(Send send, Ready ready, QObject* parent)
    : QObject(parent), send(std::move(send)), ready(std::move(ready)), timer(new QTimer(this)),
      readyWait(new QTimer(this)) {
    readyWait->setSingleShot(true);
    readyWait->setInterval(readyWaitMs);
    connect(readyWait, &QTimer::timeout, this, &RadioReads::sendNext);
    timer->setSingleShot(true);
    timer->setInterval(readTimeoutMs);
    connect(timer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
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
        if (send(queue.front().read, handed)) {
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
        finish(std::nullopt);
        return true;
    }
    const std::string prefix = answerPrefix(queue.front().read);
    if (answer.size() < prefix.size() + 1 || answer.compare(0, prefix.size(), prefix) != 0)
        return false;
    finish(answer);
    return true;
}

void RadioReads::finish(std::optional<std::string> answer) {
    timer->stop();
    sent = false;
    onLine = false;
    if (queue.empty())
        return;
    Read done = std::move(queue.front());
    queue.pop_front();
    // The next read goes out before the caller hears of this one, which may ask again.
    sendNext();
    done.done(std::move(answer));
}
