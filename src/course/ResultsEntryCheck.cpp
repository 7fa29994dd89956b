#include "ResultsEntryCheck.h"

#include "TestScoring.h"

#include <QRegularExpression>

FrameLimits FrameLimitsOf(const QString &coefficient, const QList<double> &points)
{
    FrameLimits limits;
    limits.coefficient = coefficient;
    for (const double p : points) {
        if (p > 0)
            limits.highest = TestScoring::AddPoints(limits.highest, p);
        else if (p < 0)
            limits.lowest = TestScoring::AddPoints(limits.lowest, p);
    }
    return limits;
}

QString ForgedEntry(const QStringList &entries, const QList<FrameLimits> &frames)
{
    if (entries.size() > frames.size())
        return QStringLiteral("có %1 kết quả cho %2 liều của môn").arg(entries.size()).arg(frames.size());
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,9}$"));
    for (int k = 0; k < entries.size(); ++k) {
        const QString &entry = entries[k];
        const FrameLimits &frame = frames[k];
        const auto named = [&](const QString &why) {
            return QStringLiteral("kết quả thứ %1 (%2): %3").arg(k + 1).arg(entry, why);
        };
        const QStringList parts = entry.split(QLatin1Char('_'));
        if (parts.size() != 3)
            return named(QStringLiteral("không gồm hệ số, điểm và số lần làm"));
        if (frame.coefficient.isEmpty())
            return named(QStringLiteral("liều không có hệ số, không làm bài được"));
        if (parts[0] != frame.coefficient)
            return named(QStringLiteral("hệ số %1 khác hệ số của liều (%2)").arg(parts[0], frame.coefficient));
        if (!whole.match(parts[1]).hasMatch())
            return named(QStringLiteral("điểm %1 không phải số nguyên").arg(parts[1]));
        const int score = parts[1].toInt();
        if (score < frame.lowest || score > frame.highest)
            return named(QStringLiteral("điểm %1 ngoài khoảng %2 đến %3 của các câu hỏi của liều")
                             .arg(score)
                             .arg(frame.lowest)
                             .arg(frame.highest));
        const int attempts = whole.match(parts[2]).hasMatch() ? parts[2].toInt() : 0;
        if (attempts < 1 || attempts > 99)
            return named(QStringLiteral("số lần làm %1 không phải số nguyên từ 1 đến 99").arg(parts[2]));
    }
    return {};
}
