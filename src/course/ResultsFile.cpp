/*
 * Reads the JSON results file of a web package and merges its results text into the student's row
 * in a database file. ReadResultsFile checks only the form; MergeResultsFile then compares the
 * package checksum, the entries and their answers with the target's own data, all within one store
 * transaction, and writes last. A malformed file, an unknown subject or an entry that fails its
 * check throws AppError, while a changed frame list or an unknown student is only noted in the
 * report. In each of these cases no result is written.
 */
#include "ResultsFile.h"

#include "AppError.h"
#include "FileWriter.h"
#include "DataCopy.h"
#include "Database.h"
#include "RecordCursor.h"
#include "ResultsEntryCheck.h"
#include "ResultsText.h"
#include "Schema.h"
#include "Store.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

// Covers the subject's code and name and the codes of its frames in order, so renaming the subject
// or adding, removing or moving a frame changes it. Texts, coefficients and points are not part of
// it. Any change to these bytes would make packages already handed out count as different ones.
QString PackageChecksum(qint16 subjectCode, const QString &subjectName, const QList<FrameOrder::Frame> &frames)
{
    QByteArray text = "dayhoc-goi 1\n" + QByteArray::number(subjectCode) + '\n' + subjectName.toUtf8() + '\n';
    for (const FrameOrder::Frame &f : frames)
        text += QByteArray::number(f.Ma_chuong_bai) + ' ' + QByteArray::number(f.Ma_muc) + ' '
                + QByteArray::number(f.Ma_lieu) + '\n';
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

bool IsResultsFile(const QString &path)
{
    // Goes by the ending alone, in either case; the content is not looked at.
    return QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
}

ResultsFile ReadResultsFile(const QString &path)
{
    const auto refuse = [&](const QString &why) {
        return AppError(ErrorNumber::DatabaseError, QStringLiteral("Tệp %1 không phải tệp kết quả: %2.").arg(path, why));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không mở được tệp %1: %2").arg(path, FileWriter::readFailure(file)));
    // A results file is a few hundred bytes; anything much larger is not one.
    const QByteArray bytes = file.read(1 << 20);
    QJsonParseError error;
    // JSON that is valid but no object gives an empty object here, which the format check below
    // refuses.
    const QJsonObject o = QJsonDocument::fromJson(bytes, &error).object();
    if (error.error != QJsonParseError::NoError)
        throw refuse(QStringLiteral("không đọc được JSON"));
    // A missing version or one that is not a number reads as 0 and is refused with the format.
    const int version = o.value(QStringLiteral("version")).toInt();
    if (o.value(QStringLiteral("format")).toString() != QLatin1String("dayhoc-ket-qua") || version < 1 || version > 2)
        throw refuse(QStringLiteral("không đúng dạng"));
    ResultsFile r;
    // Version 1 has no answers. It is still read, so that MergeResultsFile can tell the user to
    // export the package again.
    r.hasAnswers = version >= 2;
    if (r.hasAnswers) {
        if (!o.value(QStringLiteral("answers")).isArray())
            throw refuse(QStringLiteral("thiếu các câu trả lời"));
        r.answers = o.value(QStringLiteral("answers")).toArray();
    }
    // JSON numbers are doubles, so range and wholeness are checked before the cast to qint32. A
    // missing or non-numeric code reads as -1 and is refused.
    const double student = o.value(QStringLiteral("student")).toDouble(-1);
    if (student < 1 || student > 2147483647 || student != std::floor(student))
        throw refuse(QStringLiteral("mã học sinh không hợp lệ"));
    r.student = qint32(student);
    r.subject = o.value(QStringLiteral("subject")).toString();
    r.package = o.value(QStringLiteral("package")).toString();
    r.results = o.value(QStringLiteral("results")).toString();
    // The package must look like what PackageChecksum gives: 64 lower-case hex digits.
    if (r.subject.isEmpty() || !QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(r.package).hasMatch())
        throw refuse(QStringLiteral("thiếu môn học hoặc mã gói"));
    // Takes an empty text or entries with one blank between them, such as "1_8_2 2_-1_1". Whether
    // the numbers are possible is left to ForgedEntry.
    static const QRegularExpression entries(QStringLiteral("^(\\S+_-?\\d+_\\d+( \\S+_-?\\d+_\\d+)*)?$"));
    if (!entries.match(r.results).hasMatch())
        throw refuse(QStringLiteral("chuỗi kết quả sai dạng"));
    return r;
}

MergeReport MergeResultsFile(const QString &resultsFile, const QString &targetFile)
{
    const ResultsFile file = ReadResultsFile(resultsFile);
    if (!file.hasAnswers)
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Tệp %1 bị từ chối, không chép kết quả nào: tệp do một gói web cũ ghi, không kèm các câu "
                                      "trả lời nên không kiểm tra được điểm. Hãy xuất lại gói web của môn %2 cho học sinh "
                                      "và nhận lại tệp kết quả từ gói mới.")
                           .arg(resultsFile, file.subject));
    MergeReport report;
    // The subject, its frames and the stored text are read under the write
    // lock, so a result recorded meanwhile is merged, never overwritten.
    Store::of(targetFile).run(QStringLiteral("results.merge"), [&](Writes &w) {
        // A code of 0 means that the target file has no subject of this name.
        const qint16 subject = SubjectCodeByName(w.file(), file.subject);
        if (subject == 0)
            throw AppError(ErrorNumber::DatabaseError,
                           QStringLiteral("Tệp %1 không có môn %2.").arg(targetFile, file.subject));
        RecordCursor cursor;
        const QList<FrameOrder::Frame> frames = FrameOrder::SubjectFrames(cursor, w.file(), subject);
        // Entries carry no frame codes, only their place. With another list of frames they would
        // be held against the wrong ones, so this comes before any check of the entries.
        if (PackageChecksum(subject, file.subject, frames) != file.package) {
            report.refused << QStringLiteral("Môn %1: tệp kết quả thuộc một gói khác (các liều của môn đã đổi từ khi xuất gói), "
                                             "không chép kết quả.")
                                  .arg(file.subject);
            return;
        }
        // A results file is written by a page the student holds: every entry
        // must be one a run of its frame could have given, or none is taken.
        // The answers behind each entry are scored again by the program's own
        // rules: a score the answers do not give was not given by a run.
        const QStringList entries = ResultsText::Entries(file.results);
        const QList<FrameLimits> limits = SubjectFrameLimits(cursor, w.file(), frames);
        QString forged = ForgedEntry(entries, limits);
        // Scored again only when every entry is within bounds, so the message names the simpler
        // reason first.
        if (forged.isEmpty())
            forged = MisscoredEntry(entries, file.answers, limits);
        if (!forged.isEmpty())
            throw AppError(ErrorNumber::DatabaseError,
                           QStringLiteral("Tệp %1 bị từ chối, không chép kết quả nào: %2.").arg(resultsFile, forged));
        // Only the key column is read, as it matters only whether the student exists.
        cursor.bind(w.file(), Query::matching(Schema::Hoc_sinh::table, {{columnName(Schema::Hoc_sinh::Ma_hoc_sinh), file.student}},
                                              columnName(Schema::Hoc_sinh::Ma_hoc_sinh)));
        const bool known = !cursor.atEOF();
        cursor.close();
        if (!known) {
            report.refused << QStringLiteral("Học sinh %1: không có trong tệp đích, bỏ qua.").arg(file.student);
            return;
        }
        // Nothing was run, so no empty row is added for the student.
        if (file.results.isEmpty()) {
            ++report.unchanged;
            return;
        }
        using namespace Schema::Diem_mon_hoc;
        RecordCursor &results = w.cursor(Query::matching(table, {{columnName(Ma_mon), subject}, {columnName(Ma_hoc_sinh), file.student}}));
        if (results.atEOF()) {
            results.addNew();
            results.setField(Ma_hoc_sinh, file.student);
            results.setField(Ma_mon, subject);
            results.setField(Ket_qua, file.results);
            results.update();
            report.merged << QStringLiteral("Học sinh %1: thêm kết quả.").arg(file.student);
        } else {
            const QString stored = results.text(Ket_qua);
            const QString merged = MergeResultsText(file.results, stored);
            // When merging adds nothing to the stored text, the row is left alone and counted as
            // unchanged.
            if (merged == stored) {
                ++report.unchanged;
                return;
            }
            results.edit();
            results.setField(Ket_qua, merged);
            results.update();
            report.merged << QStringLiteral("Học sinh %1: gộp kết quả.").arg(file.student);
        }
        // Reached only after a row was added or rewritten; the early returns above skip it because
        // they changed nothing.
        w.student(file.student);
        w.subject(subject);
    });
    return report;
}
