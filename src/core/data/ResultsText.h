#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The results text of a student in a subject: one entry per frame of the
// subject, in the subject's frame order, separated by one blank; each entry is
// coefficient, score and attempts joined by "_" (2_7_1 1.5_10_1 1_4_1).
namespace ResultsText {

// A coefficient in its shortest plain form: 2, 1.5, 2.25, .5 for one half.
QString FormatCoefficient(float coefficient);

// One entry: coefficient, score and attempts joined by "_".
QString Entry(float coefficient, qint16 score, int attempts);

// The entries of a text (split at each blank); an empty text has none.
QStringList Entries(const QString &text);

// The attempts of an entry: the whole number after its last "_" (0 when there
// is none), so that counts of 100 and more read back whole.
int Attempts(const QString &entry);

// What a finished run does to the stored text.
enum class Verdict {
    First,        // the student's first result in the subject: a new row
    Next,         // the next frame in order: the entry is appended
    Retake,       // a frame already recorded: its entry is replaced, one more attempt
    NotFromStart, // no result yet and not the first frame: refused
    Skipped,      // a frame beyond the next one: refused
    NoFrame,      // the frame has no place among the subject's frames: nothing written
};

struct Change {
    Verdict verdict = Verdict::NoFrame;
    QString text; // the text to store; empty when nothing is written
};

// Applies a result for the frame at `ordinal` (1-based) to the stored text
// (nullopt when the student has no row for the subject yet).
Change Apply(const std::optional<QString> &stored, int ordinal, float coefficient, qint16 score);

// The text without the entries at the given ordinals (1-based), so that the
// entries of the frames that remain line up with their new ordinals again.
QString RemoveEntries(const QString &text, const QList<int> &ordinals);

} // namespace ResultsText
