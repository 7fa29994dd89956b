#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Question banks that teachers keep outside the program: Aiken and GIFT text
// files and Moodle XML. Reading one gives every question it holds with the test
// it becomes among a frame's tests, or the reason it cannot become one; nothing
// is guessed. Writing one turns a frame's tests back into a bank. No widgets and
// no database here: the authoring workspace and the tool do the writing.
namespace QuestionBank {

enum class Format { Unknown, Aiken, Gift, MoodleXml };

// The kind of test a question becomes; Nothing when it is left out.
enum class Becomes { Nothing, Choose, Match34, Match45 };

// A picture file carried inside a bank: its file name and its bytes.
struct Picture {
    QString name;
    QByteArray bytes;
    bool isEmpty() const { return bytes.isEmpty(); }
    bool operator==(const Picture &) const = default;
};

// One question of a bank as one of our tests. A choose-correct test holds the
// question with its numbered answers as one rich text ("1. ...", "2. ..."), the
// right answer's number, its points, its answer text (the bank's general
// feedback) and the picture beside the question. A matching test holds one
// picture per pair, the phrases (the pairs' first, the phrase that belongs to
// no picture last) and each pair's points.
struct Question {
    QString name;      // the bank's name for it, or its first words
    QString bankKind;  // the bank's own kind: "multichoice", "essay", ...
    Becomes becomes = Becomes::Nothing;
    QString reason;    // why it is left out (Becomes::Nothing)
    QStringList warnings; // taken, with what was changed on the way (a mark rounded, an entity not read)
    int line = 0;      // where it starts in the file (1-based), 0 when unknown

    QByteArray question; // RTF
    QByteArray answer;   // RTF, empty when there is none
    Picture picture;
    int right = 0;
    qint16 points = 0;

    QList<Picture> pictures;
    QList<QByteArray> phrases; // RTF
    QList<qint16> pairPoints;

    // Export only: the test's number and the frame it belongs to, its names
    // from the subject down.
    qint16 number = 0;
    QStringList frame;
};

struct Bank {
    Format format = Format::Unknown;
    QList<Question> questions;
    QString error; // the file as a whole could not be read (an unknown format, broken XML)
    QStringList warnings; // about the file outside any question
};

// How many of a bank's questions become tests, how many are left out, how many
// become tests with a warning.
struct BankCounts {
    int taken = 0;
    int leftOut = 0;
    int warned = 0;
};
BankCounts CountsOf(const Bank &bank);

// The format a file's content is in (never its name).
Format DetectFormat(const QByteArray &content);

// Every question of a bank file, in the file's order.
Bank Read(const QByteArray &content);

// A bank of the given tests. Moodle XML: one category per frame, choose-correct
// tests as single-answer multichoice, matching tests as matching questions with
// their pictures inside. GIFT: choose-correct tests only. A test that cannot be
// written is listed in leftOut with its reason.
struct Written {
    QByteArray content;
    QStringList leftOut;
    QStringList notes; // written, with what the bank cannot hold as we do
};
Written WriteMoodleXml(const QList<Question> &tests);
Written WriteGift(const QList<Question> &tests);

// How a test is named in lists and messages: "Đề 3" and its first words.
QString Describe(const Question &q);
// What the preview shows a question becoming: "Chọn đúng 1-n: 4 câu trả lời, câu đúng 2, 1 điểm".
QString BecomesText(const Question &q);

} // namespace QuestionBank
