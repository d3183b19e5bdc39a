// Where the start-up read-back of the radio's state stands (app/readback.cpp).
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <deque>
#include <string>

class QProgressBar;
class QStatusBar;
class QString;
class QTimer;

// The read-back's progress bar, on the status bar while the read-back runs. Its text changes
// with every answer, and a progress bar repaints at once when its text does: it is moved on at
// most every 33 ms, so that answers do not wait on painting.
class ReadBackProgress {
public:
    void show(QStatusBar* statusBar, const QString& format, int answered);
    void advance(int answered);
    void remove(QStatusBar* statusBar);

private:
    QProgressBar* bar = nullptr;
    QElapsedTimer shown;
    int latest = 0;
    bool due = false; // a move held back is on its way
};

struct ReadBackState {
    // Reads of the chain still waiting for their answer, oldest first. The radio answers in
    // the order it was asked, so a "?;" belongs to the oldest one.
    struct PendingRead {
        std::string read;
        qint64 sentAt = 0;
        bool resent = false;
        bool stepsChain = true; // false for a read that only refreshes a control
    };
    std::deque<PendingRead> pendingChainReads;
    QTimer* chainTimer = nullptr;
    int skippedChainReads = 0;
    // Reads in a row the radio never answered; three of them end the read-back.
    int unansweredInARow = 0;
    int answeredChainReads = 0;
    ReadBackProgress progress;
};
