#include "net/radio_reads.h"

#include "app/timeouts.h"

#include <QTimer>

RadioReads::RadioReads(Send send, QObject* parent)
    : QObject(parent), send(std::move(send)), timer(new QTimer(this)) {
    timer->setSingleShot(true);
    timer->setInterval(readTimeoutMs);
    connect(timer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
}

// The programs waiting are told nothing came: their connections may outlive the window.
RadioReads::~RadioReads() {
    std::deque<Read> left;
    left.swap(queue);
    for (Read& read : left)
        if (read.done)
            read.done(std::nullopt);
}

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
        if (send(queue.front().read)) {
            sent = true;
            timer->start();
            return;
        }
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
    if (queue.empty())
        return;
    Read done = std::move(queue.front());
    queue.pop_front();
    // The next read goes out before the caller hears of this one, which may ask again.
    sendNext();
    done.done(std::move(answer));
}
