#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a web package's run of a frame can write into the results text, so
// that a results file brought from outside is taken only when every entry is
// one the package could have given.
struct FrameLimits {
    QString coefficient; // as the results text writes it; empty: the frame has none and cannot be run
    qint16 lowest = 0;   // the score when every test of negative points is right (0 when there is none)
    qint16 highest = 0;  // the score when every test of positive points is right
};

// The limits of a frame whose in-use tests carry these points (a choose
// test's points, or each pair's points of a matching test), summed as a run
// sums them.
FrameLimits FrameLimitsOf(const QString &coefficient, const QList<double> &points);

// Why the results text cannot have come from runs of these frames: the first
// entry out of bounds, named by its place and text; empty when every entry
// could have been given. At most one entry per frame; each coefficient the
// frame's; each score a whole number from the frame's lowest to its highest;
// attempts a whole number from 1 to 99.
QString ForgedEntry(const QStringList &entries, const QList<FrameLimits> &frames);
