/*
 * Builds and edits a results string without keeping state: the caller passes the stored text in
 * and stores what comes back. Apply splits it with Entries, reads a retaken entry's count with
 * Attempts, writes the new entry with Entry and joins the pieces again. An entry's position is its
 * one link to its frame.
 */
#include "ResultsText.h"

#include "Numbers.h"

namespace ResultsText {

QString FormatCoefficient(float coefficient)
{
    // The messages' number form without its sign-position blank.
    return Numbers::SignedNumber(double(coefficient)).trimmed();
}

QString Entry(float coefficient, qint16 score, int attempts)
{
    return FormatCoefficient(coefficient) + QLatin1Char('_') + QString::number(score) + QLatin1Char('_')
           + QString::number(attempts);
}

QStringList Entries(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char(' '));
}

int Attempts(const QString &entry)
{
    const qsizetype underscore = entry.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return 0;
    bool ok = false;
    const int attempts = entry.mid(underscore + 1).trimmed().toInt(&ok);
    // A count that is missing, no number, below 1 or too large for int reads as 0, so a retake
    // then stores attempt 1.
    return ok && attempts > 0 ? attempts : 0;
}

Change Apply(const std::optional<QString> &stored, int ordinal, float coefficient, qint16 score)
{
    if (ordinal < 1)
        return {Verdict::NoFrame, {}};
    if (!stored) {
        if (ordinal == 1)
            return {Verdict::First, Entry(coefficient, score, 1)};
        return {Verdict::NotFromStart, {}};
    }
    QStringList entries = Entries(*stored);
    const int count = int(entries.size());
    // With two entries stored, ordinal 2 is a retake, 3 is appended and 4 is refused.
    if (ordinal <= count) {
        const int attempts = Attempts(entries[ordinal - 1]);
        entries[ordinal - 1] = Entry(coefficient, score, attempts + 1);
        return {Verdict::Retake, entries.join(QLatin1Char(' ')).trimmed()};
    }
    if (ordinal == count + 1) {
        const QString entry = Entry(coefficient, score, 1);
        // An empty stored text has no entries, so ordinal 1 lands here and must get no leading
        // blank.
        return {Verdict::Next, stored->isEmpty() ? entry : *stored + QLatin1Char(' ') + entry};
    }
    return {Verdict::Skipped, {}};
}

QString RemoveEntries(const QString &text, const QList<int> &ordinals)
{
    const QStringList entries = Entries(text);
    QStringList kept;
    for (int i = 0; i < entries.size(); ++i) {
        if (!ordinals.contains(i + 1))
            kept.append(entries[i]);
    }
    return kept.join(QLatin1Char(' '));
}

} // namespace ResultsText
