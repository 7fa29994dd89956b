#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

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

// The middle of several runs: a run as the machine usually gives it.
inline double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}
