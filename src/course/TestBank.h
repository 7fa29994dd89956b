#pragma once

#include "QuestionBank.h"
#include "TestRecordRules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A question bank's tests brought into a frame, and a frame's (or a subject's)
// tests taken out as a bank.

// The kind of test a bank's question becomes.
TestKind TestKindOf(QuestionBank::Becomes becomes);

// The values of the test a question becomes, in use, with its number and the
// stored paths of its pictures (in the order of the kind's pictures).
TestValues BankTestValues(const QuestionBank::Question &q, qint16 number, const QStringList &picturePaths);

struct BankImport {
    QList<qint16> numbers;       // the tests written, in the bank's order
    QStringList picturesWritten; // the picture files made in the program folder
};

// Writes every question that becomes a test as a test of the frame, in use and
// numbered after the frame's last test, all in one operation: the frame's numbers
// are read after the write lock is taken. Pictures go into the program folder as
// chosen pictures do: a file of the same content there is used as it is, a
// different one of the same name is never overwritten (the picture takes a free
// name). Nothing stays of a failed import: no row and no new picture file.
// Throws AppError.
BankImport ImportBankTests(const QString &databaseName, const QString &programFolder, const FrameCodes &frame,
                           const QList<QuestionBank::Question> &questions);

// The tests of one frame, or of every frame of the subject in its frame order,
// each frame's by their numbers (kinds in order at equal numbers), as a bank's
// questions. Pictures are read by file name from the program folder; a picture
// that is not there is named in `missing` and its test is written without it.
QList<QuestionBank::Question> BankTestsOf(const QString &databaseName, const QString &programFolder, qint16 subject,
                                          const std::optional<FrameCodes> &frame, QStringList &missing);

// A bank file written from a frame's or a subject's tests: Moodle XML for a
// name ending in .xml, GIFT for .gift (any other name throws). The file is
// replaced only by a complete write.
struct BankExport {
    int written = 0;        // tests in the file
    QStringList leftOut;    // tests not written, each with its reason
    QStringList notes;      // tests written with a change the format makes
    QStringList missing;    // pictures not found in the program folder
};
BankExport ExportBankFile(const QString &databaseName, const QString &programFolder, qint16 subject,
                          const std::optional<FrameCodes> &frame, const QString &path);

// The report of an export as the teacher reads it, one line a test left out.
QString ExportReport(const BankExport &report, const QString &path);

// The frames of the subject that a name fits, in the subject's order, each with
// its path as the lists show it ("Chương 2 / Làm việc với cửa sổ / Kiểm tra cuối
// chương"). The name is a frame's name or the last names of its path, parted by
// '/' (tone marks placed either way are the same).
struct NamedFrame {
    FrameCodes codes;
    QString path;
};
QList<NamedFrame> FramesNamed(const QString &databaseName, qint16 subject, const QString &name);

// The one frame a name or path fits; throws AppError naming the subject when
// none does, and listing the paths when several do.
FrameCodes FrameByPath(const QString &databaseName, qint16 subject, const QString &subjectName, const QString &name);

// What an import did, as the teacher reads it: the tests written and their
// numbers, the questions left out, those with a warning, the pictures made.
QString ImportReport(const QuestionBank::Bank &bank, const BankImport &imported);
