#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The scoring rules of a test run.
namespace TestScoring {

// The score after a right answer worth `points`: rounded to a whole number
// (halves to the even neighbour) and held within the 16-bit range, so that a
// run of many tests stops at 32767 instead of failing.
qint16 AddPoints(qint16 score, double points);

// Whether the typed answer names the right choice: its leading number (0 when
// it holds no digit) equals the stored right choice; a Null choice never does.
bool IsRightChoice(const QVariant &rightChoice, const QString &answer);

// The points of a matching test: the pair points of every slot whose last
// phrase was the right one.
qint16 MatchPoints(qint16 score, const qint16 *pairPoints, const qint16 *slotRight, int slotCount);

// Whether enough phrase boxes lie on slotCount (3 of 4, 4 of 5) to confirm.
bool MatchComplete(const qint16 *placed, int boxes);

// A random order of n phrases: box i shows stored phrase order[i]. The same
// seed gives the same order; every order is possible.
QList<qint16> ShuffleOrder(int n, quint32 seed);

// A fresh seed for each shown test, so that two runs normally differ.
quint32 NewShuffleSeed();

} // namespace TestScoring
