// Where the start-up read-back of the radio's state stands (app/readback.cpp).
#pragma once

#include <QtGlobal>

#include <deque>
#include <string>

class QProgressBar;
class QTimer;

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
    QProgressBar* readBackProgress = nullptr;
    bool progressDue = false; // a move of the bar held back is on its way
};
