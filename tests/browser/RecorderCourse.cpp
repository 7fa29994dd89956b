/*
 * Plants a small course and checks what the recorders stored for it. PlantRecorderCourse writes
 * the nodes through the caller's `exec` and returns the frame totals that FaultOfRecorderText
 * takes as `frames`. ReadRecorderLog tallies confirmed recordings per subject, and one subject's
 * tally is the `confirmed` the check compares with the stored text. A text may hold more attempts
 * than were confirmed, but not fewer.
 */
#include "RecorderCourse.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

QMap<qint16, int> PlantRecorderCourse(const std::function<void(const QString &, const QVariantList &)> &exec)
{
    const QList<std::pair<qint16, QList<int>>> subjects{{1, {3, 2}}, {2, {4}}}; // frames by chapter
    QMap<qint16, int> frames;
    qint16 chapter = 0;
    for (const auto &[subject, chapters] : subjects) {
        exec(QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon, Ly_thuyet) VALUES (?, ?, -1)"),
             {subject, QStringLiteral("Mon %1").arg(subject)});
        for (int count : chapters) {
            ++chapter; // chapter and section codes name one node in their whole table
            exec(QStringLiteral("INSERT INTO Chuong_bai (Ma_mon, Ma_chuong_bai, Ten_chuong_bai) VALUES (?, ?, ?)"),
                 {subject, chapter, QStringLiteral("Chuong %1").arg(chapter)});
            exec(QStringLiteral("INSERT INTO Muc (Ma_mon, Ma_chuong_bai, Ma_muc, Ten_muc) VALUES (?, ?, ?, ?)"),
                 {subject, chapter, chapter, QStringLiteral("Muc %1").arg(chapter)});
            for (int f = 1; f <= count; ++f)
                exec(QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Ten_lieu, Diem_dat, "
                                    "He_so) VALUES (?, ?, ?, ?, ?, 5, 1)"),
                     {subject, chapter, chapter, f, QStringLiteral("Lieu %1").arg(f)});
            // Sums over the subject's chapters: subject 1 gets 3 + 2 = 5, subject 2 gets 4.
            frames[subject] += count;
        }
    }
    return frames;
}

QString FaultOfRecorderText(const QString &text, int frames, const QHash<int, int> &confirmed, qint64 *attempts)
{
    static const QRegularExpression whole(QStringLiteral("^(\\d+)_(\\d+)_(\\d+)$"));
    if (text.isEmpty())
        return QStringLiteral("the text is empty");
    const QStringList entries = text.split(QLatin1Char(' '));
    if (entries.size() > frames)
        return QStringLiteral("%1 entries for %2 frames").arg(entries.size()).arg(frames);
    *attempts = 0;
    // Entries must run from frame 1 without gaps: "2_1_3 1_2_1" passes with two frames and gives 4
    // attempts.
    for (int k = 1; k <= entries.size(); ++k) {
        const QRegularExpressionMatch m = whole.match(entries[k - 1]);
        if (!m.hasMatch() || m.captured(1).toInt() != 1 + k % 2 || m.captured(2).toInt() != k)
            return QStringLiteral("entry %1 \"%2\" is not the recorder's").arg(k).arg(entries[k - 1]);
        const int stored = m.captured(3).toInt();
        // A frame with an entry needs at least one attempt even when none was confirmed, as
        // value() gives 0 for a missing key.
        if (stored < std::max(1, confirmed.value(k)))
            return QStringLiteral("frame %1: %2 attempts stored, %3 confirmed").arg(k).arg(stored).arg(confirmed.value(k));
        *attempts += stored;
    }
    // The loop above saw the ordinals that have an entry; this one catches confirmed frames past
    // the end of the text.
    for (auto it = confirmed.begin(); it != confirmed.end(); ++it)
        if (it.key() > entries.size())
            return QStringLiteral("frame %1: %2 confirmed recordings lost").arg(it.key()).arg(it.value());
    return {};
}

qint64 ReadRecorderLog(const QString &path, QHash<qint16, QHash<int, int>> &confirmed)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    qint64 count = 0;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 3 || words[0] != "R")
            return -1;
        // Repeated lines for one frame add up, so the value is its number of confirmed attempts.
        ++confirmed[qint16(words[1].toInt())][words[2].toInt()];
        ++count;
    }
    return count;
}
