#pragma once

// The time the radio takes to answer on the line, and what follows from it: how long a read
// waits for its answer, and the meter poll's interval. Both are longer on a line whose answer
// time is long (a radio far away), never shorter than on a local port.

#include "app/timeouts.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

class AnswerTimes {
public:
    void note(qint64 ms) {
        times.push_back(static_cast<int>(std::min<qint64>(ms, 60000)));
        if (times.size() > kept)
            times.pop_front();
        // The median of the last answers: one answer the radio was slow to give (busy with its
        // own menu, say) moves neither the time-outs nor the poll.
        std::vector<int> sorted(times.begin(), times.end());
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        median = sorted[sorted.size() / 2];
    }
    void clear() {
        times.clear();
        median = 0;
    }
    bool empty() const { return times.empty(); }
    int medianMs() const { return median; }
    int readTimeout() const { return std::max(readTimeoutMs, timesToWait * median); }
    int meterPollInterval() const { return std::max(meterPollIntervalMs, timesPerPoll * median); }

private:
    // The meter is asked for this often, unless the answers take longer.
    static constexpr int meterPollIntervalMs = 200;
    // A read waits for this many answer times before it is taken for lost, and the meter is
    // asked again after this many: one read outstanding, and a pause between two as long as
    // the answer.
    static constexpr int timesToWait = 4;
    static constexpr int timesPerPoll = 2;
    static constexpr std::size_t kept = 15;
    std::deque<int> times; // ms, the newest last
    int median = 0;        // 0 before the first
};
