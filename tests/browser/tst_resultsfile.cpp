// The results file of a web package merged like a database's results: the
// subject by name, the student by code, entries merged entry by entry; another
// package's file, an unknown student, a file with any entry no run of its
// frame could give or whose answers do not give its score, and an older
// package's file without answers refused with nothing written; a file
// that is not a results file named as such. And the copy window's "Chép kết
// quả" taking such a file as its source.
#include "AppError.h"
#include "Database.h"
#include "FrameOrder.h"
#include "Frm_CopyData.h"
#include "RecordCursor.h"
#include "ResultsText.h"
#include "ResultsEntryCheck.h"
#include "ResultsFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Used for both the fixture's subject row and the file's "subject", because the merge finds the
// subject by name. Two expected messages below spell the name out, so a change here must be made
// there too.
const QString kSubject = QStringLiteral("Tin học");

// One subject with two frames and one student, code 11. The limits and scores expected by the
// tests follow from these rows, so a changed point, coefficient or in-use flag changes the
// expected messages too.
void fillCourse(DatabaseFile &db)
{
    db.insert(QStringLiteral("Mon"), {1, kSubject, QVariant(), -1, QVariant(), QVariant(), QVariant()});
    db.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Chương 1"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Muc"), {1, 1, 1, QStringLiteral("Mục 1"), QVariant(), QVariant()});
    // The last value is the frame's coefficient. Entries follow the frames in order, so a file's
    // first entry must start with 1_ and its second with 2_.
    db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 1, QStringLiteral("Liều 1"), QVariant(), QVariant(), 5, 1});
    db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 2, QStringLiteral("Liều 2"), QVariant(), QVariant(), 5, 2});
    // Frame 1 gives up to 10 (the test not in use counts nothing), frame 2 up
    // to 6 from its pairs.
    db.insert(QStringLiteral("Chon_dung_135"), {1, 1, 1, 1, 1, QVariant(), QVariant(), QVariant(), 2, 10, -1});
    // Not in use because its last value is 0. Its 4 points would lift frame 1's limit from 10 to
    // 14, which the 1_14_1 row below relies on to show that they are left out.
    db.insert(QStringLiteral("Chon_dung_135"), {1, 1, 1, 1, 2, QVariant(), QVariant(), QVariant(), 2, 4, 0});
    // The last four values are the points of the three pairs (2, 3, 1) and the in-use flag. The
    // flag is 1 here and -1 above, and both count as in use.
    db.insert(QStringLiteral("Ghep_doi_34"), {1, 1, 1, 2, 1, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                              QVariant(), QVariant(), 2, 3, 1, 1});
    db.insert(QStringLiteral("Hoc_sinh"), {11, QStringLiteral("An"), QStringLiteral("6A"), QVariant(), QVariant(), QVariant()});
}

// Computed from the frames as they stand at the call. A checksum taken before a frame is added no
// longer fits the database afterwards, and refusedWithNothingWritten depends on that.
QString checksumOf(const QString &database)
{
    RecordCursor cursor;
    return PackageChecksum(1, kSubject, FrameOrder::SubjectFrames(cursor, database, 1));
}

// Writes raw when it is not empty and the object otherwise, so a test can also give bytes that are
// no JSON. The name is fixed: a second call in the same folder replaces the first file. The QFile
// closes on return, so the content is on disk before the caller merges it.
QString writeFile(const QString &folder, const QJsonObject &o, const QByteArray &raw = {})
{
    const QString path = QDir(folder).filePath(QStringLiteral("ket-qua.json"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(raw.isEmpty() ? QJsonDocument(o).toJson() : raw);
    return path;
}

// Answers a page would write for these entries of the fixture's frames: frame
// 1's choose-correct test (right choice 2, 10 points) answered right for 10,
// frame 2's 3-4 matching (pairs of 2, 3 and 1 points) with the right phrase on
// the slots whose points make up the score and the distractor on the others.
QJsonArray answersOf(const QString &results)
{
    QJsonArray answers;
    const QStringList entries = ResultsText::Entries(results);
    for (int k = 0; k < entries.size(); ++k) {
        // An entry reads coefficient_score_attempts, so part 1 of 2_5_1 is the score 5.
        const int score = entries[k].section(QLatin1Char('_'), 1, 1).toInt();
        if (k == 0) {
            // Frame 1 can only give 10 or 0. Any other score, such as the 7 in 1_7_1, gets the
            // wrong choice, and such a file passes only those checks made before the answers are
            // scored.
            answers.append(QJsonArray{score == 10 ? QStringLiteral("2") : QStringLiteral("1")});
            continue;
        }
        const int pairs[3] = {2, 3, 1};
        // Phrase 4 is the distractor. A score that no set of pairs gives, such as 7, leaves it on
        // all three slots, which scores 0.
        QJsonArray lastOn{4, 4, 4};
        // Each bit of subset stands for one slot filled rightly. For score 5, subset 3 has bits 0
        // and 1 set and sums 2 + 3, so the slots become 1, 2, 4.
        for (int subset = 0; subset < 8; ++subset) {
            int sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += subset & (1 << j) ? pairs[j] : 0;
            if (sum != score)
                continue;
            for (int j = 0; j < 3; ++j)
                lastOn[j] = subset & (1 << j) ? j + 1 : 4;
            // Score 3 can be made from pair 2 alone or from pairs 1 and 3. The first match is
            // kept, so the slots are 4, 2, 4 and the same score gives the same answers each time.
            break;
        }
        // An entry holds one answer per in-use test, and a matching's answer is itself a list of
        // phrases, hence the extra level: [[1, 2, 4]].
        answers.append(QJsonArray{lastOn});
    }
    return answers;
}

// A file in the current form, version 2 with answers. Tests that need a broken file start from
// this one and change only the fields they are about, so that the refusal can be tied to that
// change.
QJsonObject resultsOf(qint32 student, const QString &package, const QString &results)
{
    return {{QStringLiteral("format"), QStringLiteral("dayhoc-ket-qua")}, {QStringLiteral("version"), 2},
            {QStringLiteral("student"), student}, {QStringLiteral("subject"), kSubject},
            {QStringLiteral("subjectCode"), 1}, {QStringLiteral("package"), package},
            {QStringLiteral("results"), results}, {QStringLiteral("answers"), answersOf(results)}};
}

} // namespace

// A slot with a _data partner runs once per row of that partner's table. The merge tests fill a
// new database, write a file carrying that database's own checksum, merge it and compare both the
// report or error text and the stored Ket_qua.
class TestResultsFile : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after every test function and every data row, failed ones included, so
    // connections opened in one run are not carried into the next.
    void cleanup() { Database::closeAll(); }

    void mergedLikeADatabase_data()
    {
        QTest::addColumn<QString>("stored"); // "" = no row yet
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("line");
        QTest::newRow("first results") << "" << "1_10_1 2_5_1" << "1_10_1 2_5_1" << "Học sinh 11: thêm kết quả.";
        // The entry with more attempts replaces the stored one (2 against 1), and the entry for
        // frame 2, which the database lacks, is added.
        QTest::newRow("more attempts win") << "1_0_1" << "1_10_2 2_5_1" << "1_10_2 2_5_1" << "Học sinh 11: gộp kết quả.";
        // Attempts decide before score: the stored 0 after 3 attempts stays although the file
        // brings 10 after 2. Stored 2_6_1 has no counterpart in the file and stays as well. An
        // empty line means the report counts the student as unchanged.
        QTest::newRow("the database's retake kept") << "1_0_3 2_6_1" << "1_10_2" << "1_0_3 2_6_1" << "";
    }

    void mergedLikeADatabase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, brought);
        QFETCH(QString, after);
        QFETCH(QString, line);
        DatabaseFile db;
        fillCourse(db);
        if (!stored.isEmpty())
            db.insert(QStringLiteral("Diem_mon_hoc"), {11, 1, QVariant(), stored});
        const QString file = writeFile(db.folder(), resultsOf(11, checksumOf(db.path()), brought));
        const MergeReport report = MergeResultsFile(file, db.path());
        QCOMPARE(report.refused, QStringList());
        QCOMPARE(report.merged, line.isEmpty() ? QStringList() : QStringList{line});
        QCOMPARE(report.unchanged, line.isEmpty() ? 1 : 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(), after);
        // Still one row: a student who already has results gets that row updated, not a second
        // one.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 1);
    }

    // These two refusals come back as lines in report.refused and the call returns normally,
    // unlike a file with bad entries or answers, which throws AppError.
    void refusedWithNothingWritten()
    {
        DatabaseFile db;
        fillCourse(db);
        // Must be taken before frame 3 is inserted below. Taken afterwards, it would match the
        // changed subject and the second merge would not be refused.
        const QString package = checksumOf(db.path());
        // A student the database does not know.
        MergeReport report = MergeResultsFile(writeFile(db.folder(), resultsOf(12, package, QStringLiteral("1_10_1"))), db.path());
        QCOMPARE(report.refused, QStringList{QStringLiteral("Học sinh 12: không có trong tệp đích, bỏ qua.")});
        // The subject got a frame since the package was made: the entries would
        // not stand for the same frames.
        db.insert(QStringLiteral("Noi_dung"), {1, 1, 1, 3, QStringLiteral("Liều 3"), QVariant(), QVariant(), 5, 1});
        report = MergeResultsFile(writeFile(db.folder(), resultsOf(11, package, QStringLiteral("1_10_1"))), db.path());
        QCOMPARE(report.refused, QStringList{QStringLiteral("Môn Tin học: tệp kết quả thuộc một gói khác (các liều của môn "
                                                            "đã đổi từ khi xuất gói), không chép kết quả.")});
        QCOMPARE(report.merged, QStringList());
        // Checked once after both merges, so it covers the unknown student and the changed package
        // together.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 0);
    }

    // Each row breaks one rule and names the entry, counted from 1, in the message. Several rows
    // open with 1_7_1, whose answers score 0, yet expect a complaint about entry 2: the limits of
    // all entries have to be checked before any answers are scored.
    void forgedFileRefusedWhole_data()
    {
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QString>("why");
        QTest::newRow("more entries than frames")
            << "1_7_1 2_5_1 2_5_1 2_5_1" << "có 4 kết quả cho 2 liều của môn";
        // The entry's place picks the frame. 2_10_1 stands first, so it is held against frame 1
        // with coefficient 1, even though a frame with coefficient 2 exists.
        QTest::newRow("another frame's coefficient")
            << "2_10_1" << "kết quả thứ 1 (2_10_1): hệ số 2 khác hệ số của liều (1)";
        QTest::newRow("coefficient not a number")
            << "1_7_1 abc_5_1" << "kết quả thứ 2 (abc_5_1): hệ số abc khác hệ số của liều (2)";
        // Frame 2 gives at most 2 + 3 + 1 = 6, so 7 is one too many.
        QTest::newRow("score above the frame's tests")
            << "1_7_1 2_7_1" << "kết quả thứ 2 (2_7_1): điểm 7 ngoài khoảng 0 đến 6 của các câu hỏi của liều";
        // 14 is 10 + 4, the sum that would be allowed if the unused test counted.
        QTest::newRow("a test not in use counts nothing")
            << "1_14_1" << "kết quả thứ 1 (1_14_1): điểm 14 ngoài khoảng 0 đến 10 của các câu hỏi của liều";
        QTest::newRow("negative score")
            << "1_-500_1" << "kết quả thứ 1 (1_-500_1): điểm -500 ngoài khoảng 0 đến 10 của các câu hỏi của liều";
        QTest::newRow("attempts above 99")
            << "1_7_1 2_5_100" << "kết quả thứ 2 (2_5_100): số lần làm 100 không phải số nguyên từ 1 đến 99";
        QTest::newRow("no attempt")
            << "1_7_0" << "kết quả thứ 1 (1_7_0): số lần làm 0 không phải số nguyên từ 1 đến 99";
        // 99999999999 does not fit a 32-bit integer. The message must quote the text as written,
        // so the number may not be wrapped or cut on the way.
        QTest::newRow("attempts too long to count")
            << "1_7_99999999999" << "kết quả thứ 1 (1_7_99999999999): số lần làm 99999999999 không phải số nguyên từ 1 đến 99";
        // A score that cannot be read as an integer has its own message, apart from the one for a
        // score outside the frame's range.
        QTest::newRow("score too long to count")
            << "1_99999999999_1" << "kết quả thứ 1 (1_99999999999_1): điểm 99999999999 không phải số nguyên";
    }

    void forgedFileRefusedWhole()
    {
        QFETCH(QString, brought);
        QFETCH(QString, why);
        DatabaseFile db;
        fillCourse(db);
        // A stored result gives the merge something to change. After the refusal it must read the
        // same and still be the only row, which shows that no entry ahead of the bad one was
        // written.
        db.insert(QStringLiteral("Diem_mon_hoc"), {11, 1, QVariant(), QStringLiteral("1_8_3")});
        const QString file = writeFile(db.folder(), resultsOf(11, checksumOf(db.path()), brought));
        try {
            MergeResultsFile(file, db.path());
            QFAIL("merged a forged results file");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Tệp %1 bị từ chối, không chép kết quả nào: %2.").arg(file, why));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(),
                 QStringLiteral("1_8_3"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 1);
    }

    // The answers behind each entry scored again: a score they do not give, or
    // answers that are not one per in-use test in the page's form, refuse the
    // whole file; answers that give every score let it in.
    void answersScoredAgain_data()
    {
        QTest::addColumn<QString>("brought");
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<QString>("why"); // empty: taken
        // The outer list has one item per entry and each item one answer per in-use test. Choice
        // "2" gives 10 and phrases 1, 2, 3 give 2 + 3 + 1 = 6, as the entries claim.
        QTest::newRow("right answers taken") << "1_10_1 2_6_1" << QByteArray(R"([["2"], [[1, 2, 3]]])") << "";
        // One or two digits are read as a number, so "02" is choice 2; "002" further down is
        // refused for its form.
        QTest::newRow("a leading zero is the same choice") << "1_10_2" << QByteArray(R"([["02"]])") << "";
        QTest::newRow("a wrong choice gives 0")
            << "1_10_1" << QByteArray(R"([["1"]])")
            << "kết quả thứ 1 (1_10_1): điểm 10 khác điểm 0 mà các câu trả lời kèm theo được chấm";
        // The distractor on slot 3 loses that pair's 1 point, so the answers give 2 + 3 = 5 where
        // the entry claims 6.
        QTest::newRow("only the right phrases' pairs count")
            << "1_10_1 2_6_1" << QByteArray(R"([["2"], [[1, 2, 4]]])")
            << "kết quả thứ 2 (2_6_1): điểm 6 khác điểm 5 mà các câu trả lời kèm theo được chấm";
        QTest::newRow("an entry without answers")
            << "1_10_1 2_5_1" << QByteArray(R"([["2"]])") << "kết quả thứ 2 (2_5_1): không kèm các câu trả lời";
        QTest::newRow("answers unknown to the page")
            << "1_10_1" << QByteArray("[null]") << "kết quả thứ 1 (1_10_1): không kèm các câu trả lời";
        // The claimed 0 would agree with no answers at all, so the number of answers has to be
        // compared with the number of in-use tests before the scores.
        QTest::newRow("no answer for the test")
            << "1_0_1" << QByteArray("[[]]")
            << "kết quả thứ 1 (1_0_1): các câu trả lời kèm theo không khớp với 1 câu hỏi đang dùng của liều";
        QTest::newRow("an answer for the test not in use")
            << "1_10_1" << QByteArray(R"([["2", "2"]])")
            << "kết quả thứ 1 (1_10_1): các câu trả lời kèm theo không khớp với 1 câu hỏi đang dùng của liều";
        QTest::newRow("three digits the box does not take")
            << "1_10_1" << QByteArray(R"([["002"]])")
            << "kết quả thứ 1 (1_10_1): các câu trả lời kèm theo không khớp với 1 câu hỏi đang dùng của liều";
        // The matching has phrases 1 to 4, so 5 is refused as out of form and not scored as a
        // wrong phrase.
        QTest::newRow("a phrase the test does not have")
            << "1_10_1 2_6_1" << QByteArray(R"([["2"], [[1, 2, 5]]])")
            << "kết quả thứ 2 (2_6_1): các câu trả lời kèm theo không khớp với 1 câu hỏi đang dùng của liều";
        // Choices travel as text but matching phrases as numbers, so "1" in a slot is refused even
        // though phrase 1 is right there.
        QTest::newRow("a slot's phrase as text")
            << "1_10_1 2_6_1" << QByteArray(R"([["2"], [["1", 2, 3]]])")
            << "kết quả thứ 2 (2_6_1): các câu trả lời kèm theo không khớp với 1 câu hỏi đang dùng của liều";
    }

    void answersScoredAgain()
    {
        QFETCH(QString, brought);
        QFETCH(QByteArray, answers);
        QFETCH(QString, why);
        DatabaseFile db;
        fillCourse(db);
        // The accepted rows must replace this entry: 1_10_2 has more attempts, and 1_10_1 has the
        // same number but a higher score. The stored text then equals the brought one.
        db.insert(QStringLiteral("Diem_mon_hoc"), {11, 1, QVariant(), QStringLiteral("1_0_1")});
        QJsonObject o = resultsOf(11, checksumOf(db.path()), brought);
        // Replaces the answers resultsOf worked out from the scores, so entries and answers can
        // disagree.
        o[QStringLiteral("answers")] = QJsonDocument::fromJson(answers).array();
        const QString file = writeFile(db.folder(), o);
        try {
            const MergeReport report = MergeResultsFile(file, db.path());
            QVERIFY2(why.isEmpty(), "merged a file whose answers do not give its scores");
            QCOMPARE(report.merged, QStringList{QStringLiteral("Học sinh 11: gộp kết quả.")});
            QCOMPARE(db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(), brought);
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Tệp %1 bị từ chối, không chép kết quả nào: %2.").arg(file, why));
            QCOMPARE(db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(),
                     QStringLiteral("1_0_1"));
        }
    }

    // A file of an older package carries no answers: nothing can be checked, so
    // nothing is taken, and the teacher is told what to do.
    void olderPackagesFileRefused()
    {
        DatabaseFile db;
        fillCourse(db);
        QJsonObject o = resultsOf(11, checksumOf(db.path()), QStringLiteral("1_10_1"));
        // Version 1 has its own message with advice for the teacher. A version 3 file, by
        // contrast, is reported as not being a results file.
        o[QStringLiteral("version")] = 1;
        o.remove(QStringLiteral("answers"));
        const QString file = writeFile(db.folder(), o);
        try {
            MergeResultsFile(file, db.path());
            QFAIL("merged a file without answers");
        } catch (const AppError &e) {
            QCOMPARE(e.description(),
                     QStringLiteral("Tệp %1 bị từ chối, không chép kết quả nào: tệp do một gói web cũ ghi, không kèm các câu "
                                    "trả lời nên không kiểm tra được điểm. Hãy xuất lại gói web của môn Tin học cho học sinh "
                                    "và nhận lại tệp kết quả từ gói mới.")
                         .arg(file));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 0);
    }

    // The ends of the allowed ranges are themselves allowed: the full 10 points, 99 attempts, a
    // score of 0 and a single attempt.
    void atTheFramesLimitsTaken()
    {
        DatabaseFile db;
        fillCourse(db);
        const QString file = writeFile(db.folder(), resultsOf(11, checksumOf(db.path()), QStringLiteral("1_10_99 2_0_1")));
        const MergeReport report = MergeResultsFile(file, db.path());
        QCOMPARE(report.merged, QStringList{QStringLiteral("Học sinh 11: thêm kết quả.")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(),
                 QStringLiteral("1_10_99 2_0_1"));
    }

    void weightedShare_data()
    {
        QTest::addColumn<QString>("results");
        QTest::addColumn<double>("share"); // -1: none
        // Frames: coefficient 1 up to 10, coefficient 2 up to 6, coefficient 1 without tests.
        QTest::newRow("every test right") << "1_10_1 2_6_1 1_0_1" << 100.0;
        // Each score and each frame's highest score is multiplied by the coefficient: 1*10 of 1*10
        // + 2*6 = 22 is 45.4545 percent. QCOMPARE's tolerance is far smaller than the remainder,
        // so the share must come rounded to two decimals.
        QTest::newRow("frames not taken count 0") << "1_10_1" << 45.45;
        // (1*5 + 2*3) / 22 is 50 percent. The 3 attempts of the second entry play no part.
        QTest::newRow("weighted") << "1_5_1 2_3_3" << 50.0;
        QTest::newRow("nothing taken") << "" << 0.0;
        QTest::newRow("negative held at 0") << "1_-5_1" << 0.0;
    }

    void weightedShare()
    {
        QFETCH(QString, results);
        QFETCH(double, share);
        const QList<FrameLimits> frames{FrameLimitsOf(QStringLiteral("1"), {10, 4, -2}), FrameLimitsOf(QStringLiteral("2"), {2, 3, 1}),
                                        FrameLimitsOf(QStringLiteral("1"), {})};
        // Points below 0 go into the lowest score and points above 0 into the highest: 10, 4 and
        // -2 give -2 to 14.
        QCOMPARE(frames[0].lowest, qint16(-2));
        QCOMPARE(frames[0].highest, qint16(14));
        // Frame 1 is set to 0 to 10 by hand, so the shares in the table rest on a total of 10 + 12
        // = 22 and not on the 14 above.
        const QList<FrameLimits> scored{{QStringLiteral("1"), 0, 10, {}}, frames[1], frames[2]};
        QCOMPARE(WeightedShare(ResultsText::Entries(results), scored).value_or(-1), share);
        // A frame without tests has a highest score of 0. Alone it leaves nothing to divide by, so
        // the result is no value instead of 0 percent.
        QCOMPARE(WeightedShare(ResultsText::Entries(results), {frames[2]}), std::nullopt);
    }

    void notAResultsFile_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("why");
        // The package is 64 letters that fit no database. That does no harm, as the form of the
        // file is judged before its package is compared with the subject.
        QJsonObject good = resultsOf(11, QString(64, QLatin1Char('a')), QStringLiteral("1_7_1"));
        // Works on a copy of good, so each row differs from the good file in a single field.
        auto with = [&](const QString &key, const QJsonValue &v) {
            QJsonObject o = good;
            o[key] = v;
            return QJsonDocument(o).toJson();
        };
        QTest::newRow("not JSON") << QByteArray("{\"format\": ") << "không đọc được JSON";
        QTest::newRow("another format") << with(QStringLiteral("format"), QStringLiteral("khac")) << "không đúng dạng";
        // The code as text is refused: it must be a JSON number.
        QTest::newRow("no student") << with(QStringLiteral("student"), QStringLiteral("11")) << "mã học sinh không hợp lệ";
        // Two faults of form in one string: a double space between entries and a last entry
        // without its attempts.
        QTest::newRow("results out of form") << with(QStringLiteral("results"), QStringLiteral("1_7_1  2_5")) << "chuỗi kết quả sai dạng";
        QTest::newRow("no package") << with(QStringLiteral("package"), QStringLiteral("abc")) << "thiếu môn học hoặc mã gói";
        QTest::newRow("a later version") << with(QStringLiteral("version"), 3) << "không đúng dạng";
        QTest::newRow("answers not a list") << with(QStringLiteral("answers"), QStringLiteral("2")) << "thiếu các câu trả lời";
    }

    void notAResultsFile()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, why);
        DatabaseFile db;
        fillCourse(db);
        // The empty object is ignored because raw has content in every row.
        const QString file = writeFile(db.folder(), {}, raw);
        try {
            MergeResultsFile(file, db.path());
            QFAIL("merged a file that is not a results file");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Tệp %1 không phải tệp kết quả: %2.").arg(file, why));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 0);
    }

    // Why a file cannot be read is told in the message's own language.
    void unreadableFileNamedInVietnamese()
    {
        DatabaseFile db;
        fillCourse(db);
        const QString missing = QDir(db.folder()).filePath(QStringLiteral("khong-co.json"));
        try {
            MergeResultsFile(missing, db.path());
            QFAIL("merged a file that is not there");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Không mở được tệp %1: không có tệp này").arg(missing));
        }
    }

    void copyWindowTakesAResultsFile()
    {
        DatabaseFile db;
        fillCourse(db);
        const QString file = writeFile(db.folder(), resultsOf(11, checksumOf(db.path()), QStringLiteral("1_10_1")));
        // Counts the message boxes shown; the count of 0 checked below means the copy ran without
        // asking or warning.
        MessageScript script;
        Frm_CopyData w;
        w.show();
        w.openSource(file);
        w.openTarget(db.path());
        QCOMPARE(w.Tree_Nguon->topLevelItem(0)->text(0), kSubject);
        QCOMPARE(w.Tree_Nguon->topLevelItem(0)->child(0)->text(0), QStringLiteral("Học sinh 11: 1_10_1"));
        w.Tree_Nguon->setCurrentItem(w.Tree_Nguon->topLevelItem(0));
        // With the subject selected, only results can be copied: the file holds no course content,
        // so the ordinary copy button stays off.
        QVERIFY(!w.Cmd_Chep->isEnabled());
        QVERIFY(w.Cmd_ChepKQ->isEnabled());
        QTest::mouseClick(w.Cmd_ChepKQ, Qt::LeftButton);
        QCOMPARE(script.count(), 0);
        // The window lists the same line that MergeResultsFile puts in report.merged for a student
        // without earlier results.
        QCOMPARE(w.List_KetQua->item(0)->text(), QStringLiteral("Học sinh 11: thêm kết quả."));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(),
                 QStringLiteral("1_10_1"));
    }
};

// The copy window needs a QApplication, which this macro creates when Qt Widgets is in use. The
// class with Q_OBJECT is defined in this .cpp, so its .moc has to be included after it.
QTEST_MAIN(TestResultsFile)
#include "tst_resultsfile.moc"
