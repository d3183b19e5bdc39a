#pragma once

// A tuning dial's clicks: each steps from where the burst of clicks so far has left the
// frequency, or from the radio's last report when no burst is in flight. A burst lasts while
// clicks follow each other; the radio's report of the last one ends it early. Answers lag
// clicks by several steps on a slow line: a burst that stepped from them would lose steps and
// fall back. Times are the window's monotonic clock, in ms.

#include "app/timeouts.h"

#include <QtGlobal>

class TuningBurst {
public:
    bool inFlight(qint64 now) {
        if (target != 0 && now - lastClickAt > readTimeoutMs)
            target = 0;
        return target != 0;
    }
    // Where the next click steps from.
    unsigned int base(unsigned int reported, qint64 now) { return inFlight(now) ? target : reported; }
    void tunedTo(unsigned int frequency, qint64 now) {
        target = frequency;
        lastClickAt = now;
    }
    // A report of the radio's frequency ends a burst it has caught up with.
    void reported(unsigned int hertz) {
        if (target == hertz)
            target = 0;
    }

private:
    unsigned int target = 0; // where the clicks have taken the VFO; 0: no burst
    qint64 lastClickAt = 0;
};
