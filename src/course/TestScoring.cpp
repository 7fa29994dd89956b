/*
 * Scores test answers and orders matching phrases; the functions keep no state of their own, so
 * the caller carries the running score from call to call.
 */
#include "TestScoring.h"

#include "Numbers.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>

namespace TestScoring {

qint16 AddPoints(qint16 score, double points)
{
    const double sum = std::nearbyint(double(score) + points);
    // Clamping cannot bring NaN into range, so a NaN leaves the score unchanged.
    if (std::isnan(sum))
        return score;
    // The limit must come before the conversion: 32760 plus 10 gives 32770, held at 32767.
    const double limited = std::clamp(sum, double(std::numeric_limits<qint16>::min()),
                                      double(std::numeric_limits<qint16>::max()));
    return Numbers::RoundToInt16(limited);
}

bool IsRightChoice(const QVariant &rightChoice, const QString &answer)
{
    if (rightChoice.isNull())
        return false;
    return rightChoice.toDouble() == Numbers::LeadingNumber(answer);
}

qint16 MatchPoints(qint16 score, const qint16 *pairPoints, const qint16 *slotRight, int slotCount)
{
    for (int j = 0; j < slotCount; ++j) {
        if (slotRight[j] == 1)
            score = AddPoints(score, pairPoints[j]);
    }
    return score;
}

bool MatchComplete(const qint16 *placed, int boxes)
{
    return std::count(placed, placed + boxes, qint16(1)) >= boxes - 1;
}

QList<qint16> ShuffleOrder(int n, quint32 seed)
{
    // Each place draws among the phrases not yet shown, so every order comes
    // out equally often.
    QRandomGenerator generator(seed);
    QList<qint16> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = qint16(i);
    // The bound itself is excluded, so i = 3 draws 0 to 3 and a phrase may keep its place.
    for (int i = n - 1; i > 0; --i)
        std::swap(order[i], order[int(generator.bounded(i + 1))]);
    return order;
}

quint32 NewShuffleSeed()
{
    return QRandomGenerator::global()->generate();
}

} // namespace TestScoring
