#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "FrameOrder.h"
#include "TestQueries.h"

class RecordCursor;

// What a web package's run of a frame can write into the results text, so
// that a results file brought from outside is taken only when every entry is
// one the package could have given.
// One in-use test of a frame as a run scores it.
struct ScoredTest {
    TestKind kind = TestKind::Choose;
    QVariant right;           // choose-correct: the right choice (a Null one is never right)
    std::optional<double> points; // choose-correct: what a right answer wins
    QList<qint16> pairPoints; // matching: each pair's points as whole numbers (0 where none)
};

struct FrameLimits {
    QString coefficient; // as the results text writes it; empty: the frame has none and cannot be run
    qint16 lowest = 0;   // the score when every test of negative points is right (0 when there is none)
    qint16 highest = 0;  // the score when every test of positive points is right
    QList<ScoredTest> tests; // in the order a run gives them
};

// The limits of a frame whose in-use tests carry these points (a choose
// test's points, or each pair's points of a matching test), summed as a run
// sums them.
FrameLimits FrameLimitsOf(const QString &coefficient, const QList<double> &points);

// The limits of the subject's frames (in its frame order) as a file holds them
// now: each frame's coefficient and the points of its in-use tests.
QList<FrameLimits> SubjectFrameLimits(RecordCursor &cursor, const QString &file, const QList<FrameOrder::Frame> &frames);

// Why the results text cannot have come from runs of these frames: the first
// entry out of bounds, named by its place and text; empty when every entry
// could have been given. At most one entry per frame; each coefficient the
// frame's; each score a whole number from the frame's lowest to its highest;
// attempts a whole number from 1 to 99.
QString ForgedEntry(const QStringList &entries, const QList<FrameLimits> &frames);

// The score a run of these tests gives for the answers a page wrote, scored as
// the program scores a run: one answer per test, the typed choice (up to two
// digits) of a choose-correct test, and for a matching test the stored phrase
// (1 = Lời 1) last put on each slot, 0 for a slot that never had one.
// nullopt when the answers are not of that form.
std::optional<qint16> ScoreOfAnswers(const QList<ScoredTest> &tests, const QJsonValue &answers);

// The first entry whose answers (one list per entry, in the entries' order) do
// not give its score, named as ForgedEntry names it; empty when every one does.
QString MisscoredEntry(const QStringList &entries, const QJsonArray &answers, const QList<FrameLimits> &frames);

// The score an LMS is given for a results text, on 0 to 100 with two decimals:
// the share of the points the subject's frames can give, each frame weighted by
// its coefficient (every test right gives 100; a frame not taken counts 0,
// frames without points are left out). The grade table shows the same figure.
// nullopt when no frame can give points.
std::optional<double> WeightedShare(const QStringList &entries, const QList<FrameLimits> &frames);
