#pragma once

#include "BankText.h"

namespace QuestionBank {

// One reader per format, each from the file's decoded text (Moodle XML from its bytes).
Bank ReadAiken(const QString &text);
Bank ReadGift(const QString &text);
Bank ReadMoodleXml(const QByteArray &content);

// A choose-correct test from a question's text and its answers (each with its
// format), the right one's index among them and the points; the general
// feedback becomes its answer text. Left out with the reason when a picture is
// missing.
struct ChooseParts {
    QString name;
    QString bankKind;
    QString question;
    TextFormat questionFormat = TextFormat::Plain;
    Files questionFiles;
    QStringList answers;
    QList<TextFormat> answerFormats;
    QList<Files> answerFiles;
    int right = -1;
    QString mark; // the bank's mark as written; empty for the LMS's default, 1
    QString feedback;
    TextFormat feedbackFormat = TextFormat::Plain;
    Files feedbackFiles;
};
Question ChooseTest(const ChooseParts &parts);

// Moodle's and GIFT's answer weights (percent of the mark) as a choose-correct
// test takes them: the index of the one right answer, or -1 with the reason.
int RightAnswer(const QList<double> &weights, QString &reason);

// A bank's mark as our tests hold it: whole points, a matching test's total
// shared over its pairs. A mark that cannot be held (not a number, negative,
// below 1 point, too large for the points box) is a refusal; a fraction of a
// point is rounded (halves to the even number) with a warning that says so.
struct Marks {
    QList<qint16> points; // one for a choose-correct test, one a pair for a matching test
    QString refusal;
    QString warning;
};
// `text` is the mark as the bank writes it; empty is the LMS's default mark, 1.
Marks ChooseMark(const QString &text);
// The total over `pairs` pairs in whole points, the remainder to the first pairs
// (1 over three pairs is 1, 0, 0). `written`, when it holds one whole number a
// pair adding up to the total, is kept as it is (pair marks that went out unequal
// come back the same).
Marks MatchingMarks(const QString &text, int pairs, const QList<qint16> &written = {});

} // namespace QuestionBank
