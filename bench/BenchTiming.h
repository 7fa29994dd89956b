#pragma once

#include <QElapsedTimer>
#include <algorithm>

// The best of several runs, in seconds: the run least disturbed by the machine.
template <class F>
double bestSeconds(int runs, F &&f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}
