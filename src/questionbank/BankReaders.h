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
    double points = 1;
    QString feedback;
    TextFormat feedbackFormat = TextFormat::Plain;
    Files feedbackFiles;
};
Question ChooseTest(const ChooseParts &parts);

// Moodle's and GIFT's answer weights (percent of the mark) as a choose-correct
// test takes them: the index of the one right answer, or -1 with the reason.
int RightAnswer(const QList<double> &weights, QString &reason);

// The points of a test from a mark, by the number rule; false when they do not fit.
bool PointsOf(double mark, qint16 &points);

} // namespace QuestionBank
