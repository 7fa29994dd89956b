// Moving a course between database files and bringing its results back: the
// copy at each level, pictures, a failure half-way, the results merge, and the
// two dayhoc-tool commands as a lab script runs them.
#include "AppError.h"
#include "DataCopy.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "PictureJournal.h"
#include "ResultsMerge.h"
#include "ServerFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Holds an RTF escape, so a text that was decoded or encoded again on its way through a copy or
// merge would no longer compare equal.
const QByteArray rtf("{\\rtf1\\ansi \\'e0 x}");

// A theory subject: chapter 1 with sections 1 and 2; frames (1,1,1,1),
// (1,1,1,2), (1,1,2,1), each with one test of a kind.
void fillCourse(DatabaseFile &db, int subject, const QString &name)
{
    // One call adds 10 rows: 1 subject, 1 chapter, 2 sections, 3 frames and 3 tests. The row
    // counts expected by the copy tests rest on this sum, so a row added here changes them.
    db.insert(QStringLiteral("Mon"), {subject, name, QVariant(), -1, QVariant(), QVariant(), QVariant()});
    db.insert(QStringLiteral("Chuong_bai"), {subject, 1, QStringLiteral("Chương"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Muc"), {subject, 1, 1, QStringLiteral("Mục 1"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Muc"), {subject, 1, 2, QStringLiteral("Mục 2"), QVariant(), QVariant()});
    // Chapter, section and frame code. The entries of a results text follow this order: in "2_7_1
    // 1_4_1 1_9_1" the third entry belongs to frame (1,2,1).
    const QList<QList<int>> frames{{1, 1, 1}, {1, 1, 2}, {1, 2, 1}};
    for (const QList<int> &f : frames)
        db.insert(QStringLiteral("Noi_dung"), {subject, f[0], f[1], f[2], QStringLiteral("Liều %1").arg(f[2]),
                                               QVariant(), rtf, 5, 1});
    db.insert(QStringLiteral("Chon_dung_135"), {subject, 1, 1, 1, 1, rtf, QVariant(), QVariant(), 1, 10, -1});
    // Names its columns, so those left out take the table's defaults.
    db.exec(QStringLiteral("INSERT INTO Ghep_doi_34 (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Su_dung) "
                           "VALUES (?, 1, 1, 2, 1, -1)"),
            {subject});
    db.exec(QStringLiteral("INSERT INTO Ghep_doi_45 (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Su_dung) "
                           "VALUES (?, 1, 2, 1, 1, -1)"),
            {subject});
}

// Builds the address of a node: level says how deep it lies (1 subject, 2 chapter, 3 section, 4
// frame), and codes(2, 1, 1) is chapter 1 of subject 1. Level 0 is the file itself, the place a
// subject is copied to.
NodeCodes codes(int level, int a = 0, int b = 0, int c = 0, int d = 0)
{
    NodeCodes n;
    n.level = level;
    n.Ma_mon = qint16(a);
    n.Ma_chuong_bai = qint16(b);
    n.Ma_muc = qint16(c);
    n.Ma_lieu = qint16(d);
    return n;
}

// The order matters: rowsUnder takes the first seven by position and matches them with its width
// list. The last two hold what belongs to a student and a subject, and are counted by tableCounts
// alone.
const QStringList allTables{QStringLiteral("Mon"), QStringLiteral("Chuong_bai"), QStringLiteral("Muc"),
                            QStringLiteral("Noi_dung"), QStringLiteral("Chon_dung_135"), QStringLiteral("Ghep_doi_34"),
                            QStringLiteral("Ghep_doi_45"), QStringLiteral("Diem_mon_hoc"), QStringLiteral("TT_Nguoc")};

// The rows under a node in every table that carries its codes.
QList<int> rowsUnder(DatabaseFile &db, const NodeCodes &n)
{
    static const QStringList names{QStringLiteral("Ma_mon"), QStringLiteral("Ma_chuong_bai"), QStringLiteral("Ma_muc"),
                                   QStringLiteral("Ma_lieu")};
    const QList<int> chain{n.Ma_mon, n.Ma_chuong_bai, n.Ma_muc, n.Ma_lieu};
    // How many of the four code columns each of the first seven tables has: Mon 1, Chuong_bai 2,
    // Muc 3, and 4 for the frames and their tests.
    const QList<int> width{1, 2, 3, 4, 4, 4, 4};
    QList<int> counts;
    for (int t = 0; t < 7; ++t) {
        // Tables above the node's level hold its parents, not its rows. A section (level 3) starts
        // at Muc, so its list has five counts and a subject's has seven.
        if (t < n.level - 1)
            continue;
        QStringList terms;
        QVariantList values;
        // One condition for each level down to the node: a chapter gives Ma_mon = ? AND
        // Ma_chuong_bai = ?. The level must be at least 1, since no condition would leave the
        // WHERE empty.
        for (int i = 0; i < std::min(n.level, width[t]); ++i) {
            terms << names[i] + QStringLiteral(" = ?");
            values << chain[i];
        }
        counts << db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(allTables[t], terms.join(" AND ")),
                            values)
                      .toInt();
    }
    // The counts keep the table order without the codes, so the lists of two nodes can be compared
    // when their levels are equal, even if the copy got other codes.
    return counts;
}

// Counts whole tables, not one node's rows, so a row added or lost elsewhere in the file shows up
// when the counts before and after are compared.
QList<int> tableCounts(DatabaseFile &db)
{
    QList<int> counts;
    for (const QString &t : allTables)
        counts << db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toInt();
    return counts;
}

// What one run of dayhoc-tool left behind. The tests expect exit code 0 for a full success, 1 for
// a refusal, 2 for missing arguments, and 3 when the work was done but something was skipped or
// refused.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run tool(const QStringList &args)
{
    // The tool is another process working on the same databases, so this process first lets go of
    // its own connections; the next query of a test opens them again.
    Database::closeAll();
    QProcess p;
    p.start(QStringLiteral(DAYHOC_TOOL), args);
    // Waits at most 30 seconds, so a tool that hangs does not hold up the whole run.
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// QVERIFY returns from the function it stands in, so this helper has to be void, and a failed open
// marks the test as failed while the caller goes on. The file is closed when f ends, so the bytes
// are there for the next reader.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A course whose frames show hinh.bmp beside the source, and another course in the target.
void fillWithAPicture(DatabaseFile &source, DatabaseFile &target)
{
    fillCourse(source, 1, QStringLiteral("Tin"));
    // The three frames name the same picture, so one file serves them all.
    source.exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = 'hinh.bmp'"));
    writeFile(QDir(source.folder()).filePath(QStringLiteral("hinh.bmp")), "picture");
    // The target's own subject has code 1 as well, so the copied subject has to take another.
    fillCourse(target, 1, QStringLiteral("Toán"));
}

// A missing file reads as empty, so comparing with a text that is not empty also proves that the
// file exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Covers CopyNode and MergeResults called directly and through dayhoc-tool. A test makes its own
// databases and folders; what tests share is the copy's step hook and the open connections, which
// cleanup clears.
class TestDataCopy : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The hook is global and would otherwise break or end the copies of the tests that follow.
        // It is cleared here rather than in the tests, because a failed check returns from a test
        // early.
        SetCopyStepHook({});
        Database::closeAll();
    }

    void copiesEachLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QList<int>>("placed"); // the copied node's codes in the target
        // The empty target holds only the receiving chain 5/5/5; the full one
        // holds the same course as the source, so every code collides.
        QTest::newRow("subject into empty") << 1 << false << QList<int>{1, 0, 0, 0};
        // Code 1 is taken in the target, so the copy gets 2.
        QTest::newRow("subject into full") << 1 << true << QList<int>{2, 0, 0, 0};
        // The target's subject 5 has a chapter 5, yet the copy keeps its own code 1: a code that
        // is free is kept, not replaced by the highest plus one.
        QTest::newRow("chapter into empty") << 2 << false << QList<int>{5, 1, 0, 0};
        QTest::newRow("chapter into full") << 2 << true << QList<int>{1, 2, 0, 0};
        QTest::newRow("section into empty") << 3 << false << QList<int>{5, 5, 1, 0};
        // Sections 1 and 2 are both taken there, so section 1 of the source becomes 3.
        QTest::newRow("section into full") << 3 << true << QList<int>{1, 1, 3, 0};
        // Frame 2 is copied without frame 1 and keeps its 2, which shows that codes are not
        // counted anew from 1.
        QTest::newRow("frame into empty") << 4 << false << QList<int>{5, 5, 5, 2};
        QTest::newRow("frame into full") << 4 << true << QList<int>{1, 1, 1, 3};
    }

    void copiesEachLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, full);
        QFETCH(QList<int>, placed);
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin học"));
        DatabaseFile target;
        NodeCodes under;
        if (full) {
            fillCourse(target, 1, QStringLiteral("Toán"));
            // The receiving node lies one level above the copied one; for a subject that is level
            // 0, the file itself.
            under = codes(level - 1, 1, 1, 1);
        } else {
            target.insert(QStringLiteral("Mon"), {5, QStringLiteral("Đích"), QVariant(), -1, QVariant(), QVariant(), QVariant()});
            target.insert(QStringLiteral("Chuong_bai"), {5, 5, QStringLiteral("C"), QVariant(), QVariant()});
            target.insert(QStringLiteral("Muc"), {5, 5, 5, QStringLiteral("M"), QVariant(), QVariant()});
            under = codes(level - 1, 5, 5, 5);
        }
        // A frame is copied by code 2 and the other levels by code 1, so the frame rows can tell a
        // kept code from one handed out from the start.
        const NodeCodes node = codes(level, 1, 1, 1, level == 4 ? 2 : 1);
        const QList<int> before = tableCounts(target);

        const CopyReport report = CopyNode(source.path(), node, target.path(), under);

        const QList<int> got{report.placed.Ma_mon, report.placed.Ma_chuong_bai, report.placed.Ma_muc,
                             report.placed.Ma_lieu};
        QCOMPARE(got, placed);
        QCOMPARE(report.placed.level, level);
        const QList<int> copied = rowsUnder(source, node);
        // The counts have to agree table by table. For section 1 they are 1 section, 2 frames,
        // then 1, 1 and 0 tests, so the report has to say 5 rows.
        QCOMPARE(rowsUnder(target, report.placed), copied);
        int total = 0;
        for (int n : copied)
            total += n;
        QCOMPARE(report.rows, total);
        // Nothing of the target was touched but the rows added.
        const QList<int> after = tableCounts(target);
        // The growth is summed over whole tables. Together with the equal counts under the new
        // node, a sum equal to total means that no row was added outside it.
        int added = 0;
        for (int i = 0; i < after.size(); ++i)
            added += after[i] - before[i];
        QCOMPARE(added, total);
        // Frame texts and test questions keep their stored bytes.
        QCOMPARE(target.scalar(QStringLiteral("SELECT Van_ban FROM Noi_dung WHERE Ma_mon = ? ORDER BY rowid DESC LIMIT 1"),
                               {got[0]})
                     .toByteArray(),
                 rtf);
        // Every child follows its parent's code: the whole target stays consistent.
        const Run check = tool({QStringLiteral("check"), target.path()});
        // The tool's own check reads the finished file in another process; its output goes into
        // the failure message.
        QVERIFY2(check.code == 0, qPrintable(check.out + check.err));
    }

    void refusesANodeThatDoesNotFit_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("underLevel");
        // A subject goes into a file, which is level 0, so a receiving node of level 1 is refused.
        QTest::newRow("subject under a subject") << 1 << 1;
        // A section needs a chapter above it, and the subject offered is one level too high.
        QTest::newRow("section under a subject") << 3 << 1;
        // Here the levels fit, but the target holds nothing but subject 7, so the chapter 1 and
        // section 1 named as the receiving place do not exist.
        QTest::newRow("frame of a missing node") << 4 << 3;
    }

    void refusesANodeThatDoesNotFit()
    {
        QFETCH(int, level);
        QFETCH(int, underLevel);
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        DatabaseFile target;
        target.insert(QStringLiteral("Mon"), {7, QStringLiteral("T"), QVariant(), -1, QVariant(), QVariant(), QVariant()});
        const QList<int> before = tableCounts(target);
        QVERIFY_THROWS_EXCEPTION(AppError, CopyNode(source.path(), codes(level, 1, 1, 1, 1), target.path(),
                                                    codes(underLevel, 7, 1, 1)));
        // A refusal has to come without leaving part of the copy behind.
        QCOMPARE(tableCounts(target), before);
    }

    void failureHalfWayLeavesTargetUntouched()
    {
        DatabaseFile source;
        DatabaseFile target;
        fillWithAPicture(source, target);
        const QList<int> before = tableCounts(target);
        // Throws in the middle of the copy. When this table is reached the picture already lies in
        // the target's folder, as the crash test below checks, so both the rows and the file have
        // to be undone.
        SetCopyStepHook([](const QString &table) {
            if (table == QLatin1String("Chon_dung_135"))
                throw AppError(ErrorNumber::DatabaseError, QStringLiteral("disk full"));
        });
        QVERIFY_THROWS_EXCEPTION(AppError, CopyNode(source.path(), codes(1, 1), target.path(), codes(0)));
        QCOMPARE(tableCounts(target), before);
        // The picture is no part of the database's transaction, so its removal is checked apart
        // from the rows.
        QVERIFY(!QFile::exists(QDir(target.folder()).filePath(QStringLiteral("hinh.bmp"))));
    }

    void aCrashBeforeTheCommitTakesThePicturesWithIt()
    {
        DatabaseFile source;
        DatabaseFile target;
        fillWithAPicture(source, target);
        const QList<int> before = tableCounts(target);
        // An SQLite connection must not be carried over a fork, so parent and child each open
        // their own afterwards.
        Database::closeAll();
        const QString picture = QDir(target.folder()).filePath(QStringLiteral("hinh.bmp"));
        // The journal lies beside the database, under the database's name with this ending.
        const QString journal = target.path() + QStringLiteral("-pictures");
        // The copy dies half-way through its rows, as at a power cut.
        const pid_t child = fork();
        if (child == 0) {
            SetCopyStepHook([](const QString &table) {
                // _exit runs no destructors and no rollback, so the rows stay uncommitted and the
                // picture and its journal stay on disk. Code 0 tells the parent that the copy died
                // at this very table.
                if (table == QLatin1String("Chon_dung_135"))
                    _exit(0);
            });
            try {
                CopyNode(source.path(), codes(1, 1), target.path(), codes(0));
            } catch (...) {
            }
            // Reached when the copy ran to its end or threw, which the parent sees as a failure.
            // It also keeps the child from going on into the parent's part of the test.
            _exit(1);
        }
        int status = -1;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The crash must have left something to clear up; without the picture and the journal on
        // disk, the checks after the next open would prove nothing.
        QVERIFY(QFile::exists(picture));
        QVERIFY(QFile::exists(journal));
        // The next open undoes the rows and the picture with them.
        QCOMPARE(tableCounts(target), before);
        QVERIFY(!QFile::exists(picture));
        QVERIFY(!QFile::exists(journal));
    }

    void picturesOfACommittedCopyStay()
    {
        DatabaseFile target;
        Database::closeAll();
        const QString kept = QDir(target.folder()).filePath(QStringLiteral("kept.bmp"));
        const QString gone = QDir(target.folder()).filePath(QStringLiteral("gone.bmp"));
        {
            PictureJournal journal(target.path());
            // The name goes into the journal before the file is written: a crash between the two
            // then leaves a name without a picture, not a picture that nothing knows of.
            journal.add(kept);
            writeFile(kept, "committed");
            // The rows come in; the crash falls before the journal goes.
            target.exec(QStringLiteral("INSERT INTO Mon (Ma_mon) VALUES (5)"));
            Database::closeAll();
        }
        // The row was committed after the journal began, so settling keeps the picture and removes
        // the journal alone.
        PictureJournal::settle(target.path());
        QCOMPARE(readFile(kept), QByteArray("committed"));
        QVERIFY(!QFile::exists(target.path() + QStringLiteral("-pictures")));
        {
            // The same steps again, but with no row written, so this picture belongs to a copy
            // that was not committed.
            PictureJournal journal(target.path());
            journal.add(gone);
            writeFile(gone, "not committed");
        }
        (void)target.scalar(QStringLiteral("SELECT COUNT(*) FROM Mon"));
        // The read just above is what opens the database, and opening it settles the journal left
        // behind.
        QVERIFY(!QFile::exists(gone));
        // The first picture's journal is gone, so undoing the second leaves it alone.
        QCOMPARE(readFile(kept), QByteArray("committed"));
    }

    void copiesPictures_data()
    {
        QTest::addColumn<QByteArray>("there");   // the target folder's hinh.bmp ("" = none)
        QTest::addColumn<bool>("freeName");      // the answer to a clash
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("stored");     // the file name the copied row names
        QTest::addColumn<QByteArray>("after");   // the target's hinh.bmp afterwards
        QTest::newRow("missing in the target") << QByteArray() << false << false << "hinh.bmp" << QByteArray("source");
        // Equal bytes are no clash: nothing is asked, and the file there serves the copied rows
        // too.
        QTest::newRow("the same file there") << QByteArray("source") << false << false << "hinh.bmp" << QByteArray("source");
        // The copied rows still say hinh.bmp and so show the target's own picture.
        QTest::newRow("a clash, kept") << QByteArray("other") << false << true << "hinh.bmp" << QByteArray("other");
        // The target's file stays as it was, and the source's picture comes in beside it under the
        // next free name, which the copied rows then carry.
        QTest::newRow("a clash, free name") << QByteArray("other") << true << true << "hinh_2.bmp" << QByteArray("other");
    }

    void copiesPictures()
    {
        QFETCH(QByteArray, there);
        QFETCH(bool, freeName);
        QFETCH(bool, asked);
        QFETCH(QString, stored);
        QFETCH(QByteArray, after);
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        // Older rows hold the full path of another computer: the file name is what counts.
        source.exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = 'C:\\old\\hinh.bmp'"));
        writeFile(QDir(source.folder()).filePath(QStringLiteral("hinh.bmp")), "source");
        DatabaseFile target;
        const QString targetPicture = QDir(target.folder()).filePath(QStringLiteral("hinh.bmp"));
        // An empty value stands for no file at all, so none is made.
        if (!there.isEmpty())
            writeFile(targetPicture, there);
        QStringList questions;
        // Called with the file name when the target has another picture of that name. Three frames
        // share the picture, yet questions is expected to hold one entry: the answer counts for
        // the whole copy.
        const CopyReport report = CopyNode(source.path(), codes(1, 1), target.path(), codes(0), [&](const QString &name) {
            questions << name;
            return freeName ? PictureClash::CopyUnderFreeName : PictureClash::KeepTarget;
        });
        QCOMPARE(questions, asked ? QStringList{QStringLiteral("hinh.bmp")} : QStringList{});
        QCOMPARE(readFile(targetPicture), after);
        // The frames share one picture, so whichever row comes first will do. Comparing the end
        // lets the row hold a folder before the file name.
        const QString row = target.scalar(QStringLiteral("SELECT Hinh_anh FROM Noi_dung LIMIT 1")).toString();
        QVERIFY2(row.endsWith(stored), qPrintable(row));
        if (freeName)
            QCOMPARE(readFile(QDir(target.folder()).filePath(stored)), QByteArray("source"));
        // A picture is listed as kept when a clash was answered with KeepTarget: one in that case,
        // none in the other three.
        QCOMPARE(report.picturesKept.size(), int(asked && !freeName));
    }

    void mergesResultsTexts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("merged");
        // Entries stand in frame order with blanks between them. The last number of an entry
        // counts the attempts and decides which side wins for that frame.
        QTest::newRow("only the source") << "2_7_1 1_4_2" << "" << "2_7_1 1_4_2";
        QTest::newRow("only the target") << "" << "2_7_1" << "2_7_1";
        // For the first frame the target's 2 attempts beat the source's 1; the other two entries
        // exist in the source alone and are taken over.
        QTest::newRow("source longer") << "2_7_1 1_4_1 1_9_1" << "2_8_2" << "2_8_2 1_4_1 1_9_1";
        // Here the source's 3 attempts beat the target's 2, and the target's second entry has no
        // rival, so a shorter source does not cut it off.
        QTest::newRow("target longer") << "2_5_3" << "2_8_2 1_4_1" << "2_5_3 1_4_1";
        // 1 against 1 goes to the source, although the target's middle number is higher: attempts
        // decide, not that number.
        QTest::newRow("equal attempts: the source") << "2_5_1 1_3_2" << "2_9_1 1_8_1" << "2_5_1 1_3_2";
        // The attempts have to be compared as numbers: as text "99" would come after "100" and the
        // source would win.
        QTest::newRow("attempts of 100 and more") << "2_5_99" << "2_6_100" << "2_6_100";
    }

    void mergesResultsTexts()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, merged);
        QCOMPARE(MergeResultsText(source, target), merged);
    }

    void mergesResultsOfKnownStudents()
    {
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        DatabaseFile target;
        fillCourse(target, 4, QStringLiteral("Tin")); // another code in the target: found by name
        // Student 13 is left out, so his results have nowhere to go. Student 14 has results in the
        // target alone and has to come through untouched.
        for (int student : {11, 12, 14})
            target.insert(QStringLiteral("Hoc_sinh"), {student, QStringLiteral("HS"), QStringLiteral("6A"), QVariant(),
                                                       QVariant(), QVariant()});
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 1, NULL, '2_7_1 1_4_1')"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (12, 1, NULL, '2_5_1 1_6_3 1_9_1')"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (13, 1, NULL, '2_9_1')"));
        // TT_Nguoc puts the subject before the student, the other way round from Diem_mon_hoc:
        // this is a request of student 11 for subject 1.
        source.exec(QStringLiteral("INSERT INTO TT_Nguoc VALUES (1, 11, ?)"), {rtf});
        target.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (12, 4, NULL, '2_8_2 1_3_1')"));
        target.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (14, 4, NULL, '2_1_1')"));

        const MergeReport report = MergeResults(source.path(), target.path(), QStringLiteral("Tin"));

        // Results come first and requests after them, so student 11 is named twice.
        QCOMPARE(report.merged, (QStringList{QStringLiteral("Học sinh 11: thêm kết quả."),
                                             QStringLiteral("Học sinh 12: gộp kết quả."),
                                             QStringLiteral("Học sinh 11: thêm yêu cầu.")}));
        QCOMPARE(report.refused, QStringList{QStringLiteral("Học sinh 13: không có trong tệp đích, bỏ qua.")});
        // Reads under code 4, the target's code for Tin; a row stored under the source's code 1
        // would not be found and would read as empty.
        auto results = [&](int student) {
            return target.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = ? AND Ma_mon = 4"),
                                 {student})
                .toString();
        };
        QCOMPARE(results(11), QStringLiteral("2_7_1 1_4_1"));
        // Frame by frame: the target's 2 attempts beat 1, the source's 3 beat 1, and the third
        // entry exists in the source alone.
        QCOMPARE(results(12), QStringLiteral("2_8_2 1_6_3 1_9_1"));
        QCOMPARE(results(14), QStringLiteral("2_1_1"));
        // A refused student leaves no row behind, as it would belong to nobody in the register.
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 13")).toInt(), 0);
        QCOMPARE(target.scalar(QStringLiteral("SELECT Yeu_cau FROM TT_Nguoc WHERE Ma_hoc_sinh = 11 AND Ma_mon = 4"))
                     .toByteArray(),
                 rtf);
        // A second merge finds nothing new.
        const MergeReport again = MergeResults(source.path(), target.path(), QStringLiteral("Tin"));
        QVERIFY(again.merged.isEmpty());
        // The first merge reported three lines taken, but the count of unchanged ones is two.
        QCOMPARE(again.unchanged, 2);
    }

    // Entries follow their frames, found by their codes in each file's own
    // order: one frame deleted and one added at the end (the same count).
    void mergeFollowsFrameIdentity()
    {
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        // Both source texts have three entries, for frames (1,1,1), (1,1,2) and (1,2,1) in that
        // order.
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 1, NULL, '2_7_1 1_4_1 1_9_1')"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (12, 1, NULL, '2_5_1 1_6_3 1_2_4')"));
        DatabaseFile target;
        fillCourse(target, 1, QStringLiteral("Tin"));
        // Together with the next insert this leaves the target with frames (1,1,1), (1,2,1) and
        // (1,2,2). There are still three, so a merge that went by position would raise no alarm
        // and put results on the wrong frames.
        target.exec(QStringLiteral("DELETE FROM Noi_dung WHERE Ma_chuong_bai = 1 AND Ma_muc = 1 AND Ma_lieu = 2"));
        target.insert(QStringLiteral("Noi_dung"), {1, 1, 2, 2, QStringLiteral("Liều mới"), QVariant(), rtf, 5, 1});
        for (int student : {11, 12})
            target.insert(QStringLiteral("Hoc_sinh"), {student, QStringLiteral("HS"), QStringLiteral("6A"), QVariant(),
                                                       QVariant(), QVariant()});
        // The second entry here belongs to frame (1,2,1), which is the third frame of the source.
        target.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (12, 1, NULL, '2_8_2 1_3_1')"));

        const MergeReport report = MergeResults(source.path(), target.path(), QStringLiteral("Tin"));

        const QString lacking = QStringLiteral("Học sinh %1: 1 kết quả của liều không có trong tệp đích, bỏ qua "
                                               "(liều thứ 2 của tệp nguồn).");
        // The source's second entry belongs to the deleted frame (1,1,2). It is reported for both
        // students, by its place in the source's order.
        QCOMPARE(report.refused, (QStringList{lacking.arg(11), lacking.arg(12)}));
        QCOMPARE(report.merged, (QStringList{QStringLiteral("Học sinh 11: thêm kết quả."),
                                             QStringLiteral("Học sinh 12: gộp kết quả.")}));
        auto results = [&](int student) {
            return target.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = ?"), {student})
                .toString();
        };
        // The entries of the two frames both files know, closed up in the target's order: the
        // source's third entry has become the second.
        QCOMPARE(results(11), QStringLiteral("2_7_1 1_9_1"));
        // For (1,1,1) the target's 2 attempts beat 1. For (1,2,1) the source's third entry with 4
        // attempts beats the target's second with 1.
        QCOMPARE(results(12), QStringLiteral("2_8_2 1_2_4"));
    }

    // What the merge writes over is read under its lock: a retake another
    // program records while the merge waits is merged, not overwritten.
    void mergeReadsTheTargetAfterTheLock()
    {
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 1, NULL, '2_7_1 1_4_1 1_9_1')"));
        DatabaseFile target;
        fillCourse(target, 1, QStringLiteral("Tin"));
        target.insert(QStringLiteral("Hoc_sinh"), {11, QStringLiteral("HS"), QStringLiteral("6A"), QVariant(), QVariant(), QVariant()});
        // The same text as in the source, so at first there is nothing to merge; the difference
        // comes from the other writer while the merge waits.
        target.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 1, NULL, '2_7_1 1_4_1 1_9_1')"));
        MergeReport report;
        {
            // The retake raises the third entry from 1 attempt to 5. The block ends this writer
            // before the results are read.
            LateWriter retake(target.path(), {QStringLiteral("UPDATE Diem_mon_hoc SET Ket_qua = '2_7_1 1_4_1 1_9_5'")}, 300);
            report = MergeResults(source.path(), target.path(), QStringLiteral("Tin"));
        }
        // With 5 attempts against the source's 1 the retake wins, so the row needs no change.
        // Judged on the text read before the lock, the two would tie and the source's entry would
        // count.
        QCOMPARE(report.unchanged, 1);
        QCOMPARE(target.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc")).toString(),
                 QStringLiteral("2_7_1 1_4_1 1_9_5"));
    }

    // The copy takes its codes under the target's write lock: a chapter another
    // program makes while the copy waits keeps its code to itself.
    void copyTakesCodesAfterTheLock()
    {
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        DatabaseFile target;
        fillCourse(target, 1, QStringLiteral("Tin"));
        {
            // Takes chapter code 2, the very one the copy would pick if it chose before it had the
            // lock.
            LateWriter other(target.path(), {QStringLiteral("INSERT INTO Chuong_bai (Ma_mon, Ma_chuong_bai) VALUES (1, 2)")},
                             300);
            const CopyReport report = CopyNode(source.path(), codes(2, 1, 1), target.path(), codes(1, 1));
            // Code 1 is the target's own chapter and 2 went to the other program, so 3 is the next
            // one free.
            QCOMPARE(report.placed.Ma_chuong_bai, qint16(3));
        }
        // Lists chapter codes used more than once. The target has one subject, so the code alone
        // is enough to tell chapters apart.
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Ma_chuong_bai FROM Chuong_bai "
                                              "GROUP BY Ma_chuong_bai HAVING COUNT(*) > 1)"))
                     .toInt(),
                 0);
        // The chapter's three frames followed it to its new code and did not end up under the
        // other program's chapter 2.
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM Noi_dung WHERE Ma_chuong_bai = 3")).toInt(), 3);
    }

    // A subject code that results or requests of a deleted subject still carry
    // is never given to a copied subject.
    void copiedSubjectSkipsCodesStillCarried_data()
    {
        QTest::addColumn<QString>("orphan");
        // Student 11 and subject 2, a code with no row in Mon. The request in the next row names
        // the same two in the opposite order, as its table has them.
        QTest::newRow("results") << "INSERT INTO Diem_mon_hoc VALUES (11, 2, NULL, '2_7_1')";
        QTest::newRow("requests") << "INSERT INTO TT_Nguoc VALUES (2, 11, NULL)";
    }

    void copiedSubjectSkipsCodesStillCarried()
    {
        QFETCH(QString, orphan);
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        DatabaseFile target;
        fillCourse(target, 1, QStringLiteral("Toán"));
        target.exec(orphan);
        const CopyReport report = CopyNode(source.path(), codes(1, 1), target.path(), codes(0));
        // Code 1 is in use and 2 is still carried by the leftover row, so the copy gets 3. Under
        // code 2 the new subject would take over student 11's old row as its own.
        QCOMPARE(report.placed.Ma_mon, qint16(3));
    }

    void toolCopiesASubject()
    {
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        source.exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = 'hinh.bmp' WHERE Ma_lieu = 1"));
        writeFile(QDir(source.folder()).filePath(QStringLiteral("hinh.bmp")), "source");
        DatabaseFile target;
        // The target already has a subject of this name; the copy comes in beside it as a second
        // subject and is not mixed into it.
        fillCourse(target, 1, QStringLiteral("Tin"));
        writeFile(QDir(target.folder()).filePath(QStringLiteral("hinh.bmp")), "other");

        const Run run = tool({QStringLiteral("copy"), source.path(), target.path(), QStringLiteral("--subject"),
                              QStringLiteral("Tin")});
        QCOMPARE(run.code, 3); // the clash is reported, nothing overwritten
        // The 10 rows are those of one fillCourse: 1 subject, 1 chapter, 2 sections, 3 frames and
        // 3 tests.
        QVERIFY2(run.out.contains(QStringLiteral("as subject code 2: 10 rows")), qPrintable(run.out));
        QVERIFY2(run.err.contains(QStringLiteral("picture skipped: hinh.bmp")), qPrintable(run.err));
        QCOMPARE(readFile(QDir(target.folder()).filePath(QStringLiteral("hinh.bmp"))), QByteArray("other"));
        // Exit code 3 does not mean that the copy was dropped: the rows are in, and the picture
        // alone was skipped.
        QCOMPARE(target.scalar(QStringLiteral("SELECT COUNT(*) FROM Noi_dung WHERE Ma_mon = 2")).toInt(), 3);

        const Run unknown = tool({QStringLiteral("copy"), source.path(), target.path(), QStringLiteral("--subject"),
                                  QStringLiteral("Sử")});
        // A subject name the source does not have is a refusal, code 1; a command without its
        // target and subject is a wrong call, code 2.
        QCOMPARE(unknown.code, 1);
        QCOMPARE(tool({QStringLiteral("copy"), source.path()}).code, 2);
    }

    // A target without the course's tables (an empty file, another program's
    // database) is named as such, in Vietnamese, and is left without them.
    void toolRefusesATargetWithoutTheTables_data()
    {
        QTest::addColumn<QString>("make");
        QTest::newRow("an empty file") << "";
        QTest::newRow("another program's database") << "CREATE TABLE Sach (Ma INTEGER)";
    }
    void toolRefusesATargetWithoutTheTables()
    {
        QFETCH(QString, make);
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        QTemporaryDir folder;
        const QString target = QDir(folder.path()).filePath(QStringLiteral("khac.mdb"));
        // SQLite takes a file of no bytes for a database without tables, so the tool can open it
        // and fails on the missing table instead.
        writeFile(target, QByteArray());
        if (!make.isEmpty()) {
            // A plain connection of its own, not one from Database, so that the file holds this
            // one table and nothing else.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(target);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(make));
            other.close();
            // Qt wants no QSqlDatabase object left on a connection when it is removed, so the
            // variable is emptied first.
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        }
        const Run run = tool({QStringLiteral("copy"), source.path(), target, QStringLiteral("--subject"), QStringLiteral("Tin")});
        QCOMPARE(run.code, 1);
        // The last line of the error output is compared in full; lines written before it do not
        // matter.
        QCOMPARE(run.err.trimmed().section(QLatin1Char('\n'), -1),
                 QStringLiteral("dayhoc-tool: Tệp đích không phải tệp dữ liệu của chương trình: không có bảng Mon."));
        // The file is looked at without the program's own code, so the check itself cannot add
        // tables to it.
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        check.setDatabaseName(target);
        QVERIFY(check.open());
        QVERIFY(!check.tables().contains(QStringLiteral("Mon")));
        check.close();
        check = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    // A course and its results go between any two of (file, server), in the
    // course library and through dayhoc-tool as a room's script runs it. A
    // server's pictures are those of the computer's folder working on it.
    void copiesAndMergesBetweenFileAndServer_data()
    {
        // The three pairs with a server in them; the other tests of this class cover file to file.
        QTest::addColumn<bool>("sourceOnServer");
        QTest::addColumn<bool>("targetOnServer");
        QTest::newRow("file -> server") << false << true;
        QTest::newRow("server -> file") << true << false;
        QTest::newRow("server -> server") << true << true;
    }
    void copiesAndMergesBetweenFileAndServer()
    {
        QFETCH(bool, sourceOnServer);
        QFETCH(bool, targetOnServer);
        using Engine = DatabaseFile::Engine;
        DatabaseFile source(sourceOnServer ? Engine::Server : Engine::File);
        DatabaseFile target(targetOnServer ? Engine::Server : Engine::File);
        QTemporaryDir room; // the program folder of the computer working on the server(s)
        // The working folder stands for the computer's program folder, where pictures of a
        // server's course are looked for. The tool is started as a child process and inherits it.
        QVERIFY(QDir::setCurrent(room.path()));
        const auto pictureFolder = [&](DatabaseFile &db, bool onServer) { return onServer ? room.path() : db.folder(); };
        fillCourse(source, 1, QStringLiteral("Tin"));
        // Two subjects, so the library can copy one and the tool the other into the same target
        // without meeting each other's rows.
        fillCourse(source, 2, QStringLiteral("Toán"));
        source.exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = 'hinh.bmp' WHERE Ma_mon = 1 AND Ma_lieu = 1"));
        writeFile(QDir(pictureFolder(source, sourceOnServer)).filePath(QStringLiteral("hinh.bmp")), "picture");
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 1, NULL, '2_7_1 1_4_1')"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (12, 1, NULL, '1_9_1')"));
        for (int student : {11, 12})
            target.insert(QStringLiteral("Hoc_sinh"), {student, QStringLiteral("HS"), QStringLiteral("6A"), QVariant(),
                                                       QVariant(), QVariant()});

        // In the library: the subject with its rows and its picture, then its results.
        const CopyReport copied = CopyNode(source.path(), codes(1, 1), target.path(), NodeCodes{});
        QCOMPARE(copied.rows, 10);
        QCOMPARE(rowsUnder(target, codes(1, 1)), rowsUnder(source, codes(1, 1)));
        QCOMPARE(target.scalar(QStringLiteral("SELECT Van_ban FROM Noi_dung WHERE Ma_mon = 1 AND Ma_lieu = 1")).toByteArray(),
                 rtf);
        // Two servers worked on from one computer share its folder, so the picture is already in
        // place and the report names none as copied.
        const bool samePlace = sourceOnServer && targetOnServer;
        QCOMPARE(copied.picturesCopied, samePlace ? QStringList() : QStringList{QStringLiteral("hinh.bmp")});
        QVERIFY(copied.picturesMissing.isEmpty());
        QCOMPARE(readFile(QDir(pictureFolder(target, targetOnServer)).filePath(QStringLiteral("hinh.bmp"))),
                 QByteArray("picture"));
        // With the file engine target.path() is a full path, which filePath returns as it is;
        // otherwise the name is looked for in the room's folder. Either way a finished copy leaves
        // no journal.
        QVERIFY(!QFileInfo::exists(QDir(room.path()).filePath(target.path() + QStringLiteral("-pictures"))));
        // A server keeps the picture in its table too, for the room's other computers.
        if (targetOnServer)
            QCOMPARE(target.scalar(QStringLiteral("SELECT tong_kiem FROM dayhoc_tep WHERE ten = 'hinh.bmp'")).toString(),
                     ServerFiles::checksumOf("picture"));
        // With student 12 unknown, this merge takes student 11 alone and leaves something for the
        // tool to do.
        target.exec(QStringLiteral("DELETE FROM Hoc_sinh WHERE Ma_hoc_sinh = 12")); // back before the tool's merge
        const MergeReport merged = MergeResults(source.path(), target.path(), QStringLiteral("Tin"));
        QCOMPARE(merged.merged, QStringList{QStringLiteral("Học sinh 11: thêm kết quả.")});
        QCOMPARE(target.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11 AND Ma_mon = 1"))
                     .toString(),
                 QStringLiteral("2_7_1 1_4_1"));

        // Through the tool, run in the room computer's folder: the other subject, and the results of a
        // student the target knows now.
        target.insert(QStringLiteral("Hoc_sinh"), {12, QStringLiteral("HS"), QStringLiteral("6A"), QVariant(), QVariant(),
                                                   QVariant()});
        // Toán has code 2 in the source, and 2 is still free in the target, so it keeps its code.
        const Run copy = tool({QStringLiteral("copy"), source.path(), target.path(), QStringLiteral("--subject"),
                               QStringLiteral("Toán")});
        QVERIFY2(copy.code == 0, qPrintable(copy.err));
        QVERIFY2(copy.out.startsWith(QStringLiteral("Copied subject Toán into %1 as subject code 2: 10 rows.\n")
                                         .arg(target.path())),
                 qPrintable(copy.out));
        QCOMPARE(rowsUnder(target, codes(1, 2)), rowsUnder(source, codes(1, 2)));
        const Run merge = tool({QStringLiteral("merge-results"), source.path(), target.path(), QStringLiteral("--subject"),
                                QStringLiteral("Tin")});
        QVERIFY2(merge.code == 0, qPrintable(merge.err));
        // Student 12 is new to the target and is taken; student 11 came in with the first merge
        // and is unchanged. With nobody refused the exit code is 0.
        QCOMPARE(merge.out, QStringLiteral("Học sinh 12: thêm kết quả.\n1 taken, 1 unchanged, 0 refused.\n"));
        QCOMPARE(target.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 12 AND Ma_mon = 1"))
                     .toString(),
                 QStringLiteral("1_9_1"));
        // The room's folder holds what the tool writes there and nothing named after a server.
        QStringList left = QDir(room.path()).entryList(QDir::Files);
        // The picture and the tool's log are expected here and come off the list; a file left
        // over, such as one made by taking a server's address for a file name, would fail the
        // comparison.
        left.removeAll(QStringLiteral("hinh.bmp"));
        left.removeAll(QStringLiteral("dayhoc-may-chu.log"));
        QCOMPARE(left, QStringList());
    }

    // Hoà and Hòa are one word with the tone mark on different letters, so both find the subject
    // stored as Hoà. Hóa carries another tone and is another word, and 0 means that no subject was
    // found.
    void subjectFoundWhicheverTonePlacement()
    {
        DatabaseFile file;
        fillCourse(file, 4, QStringLiteral("Hoà nhạc"));
        QCOMPARE(SubjectCodeByName(file.path(), QStringLiteral("Hòa nhạc")), qint16(4));
        QCOMPARE(SubjectCodeByName(file.path(), QStringLiteral("Hoà nhạc")), qint16(4));
        QCOMPARE(SubjectCodeByName(file.path(), QStringLiteral("Hóa nhạc")), qint16(0));
        Database::closeAll();
    }

    void toolMergesResults()
    {
        DatabaseFile source;
        fillCourse(source, 1, QStringLiteral("Tin"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 1, NULL, '2_7_1')"));
        source.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (13, 1, NULL, '2_9_1')"));
        DatabaseFile target;
        fillCourse(target, 1, QStringLiteral("Tin"));
        // Student 11 alone is in the target's register, so the tool has one result to take and
        // one, student 13's, to refuse.
        target.insert(QStringLiteral("Hoc_sinh"), {11, QStringLiteral("HS"), QStringLiteral("6A"), QVariant(), QVariant(), QVariant()});

        const Run run = tool({QStringLiteral("merge-results"), source.path(), target.path(), QStringLiteral("--subject"),
                              QStringLiteral("Tin")});
        // Taken lines go to the standard output and refused ones to the error output; one refusal
        // is enough for code 3.
        QCOMPARE(run.code, 3);
        QVERIFY2(run.out.contains(QStringLiteral("Học sinh 11: thêm kết quả.")), qPrintable(run.out));
        QVERIFY2(run.err.contains(QStringLiteral("Học sinh 13: không có trong tệp đích")), qPrintable(run.err));
        // The refusal of student 13 does not undo what was taken for student 11.
        QCOMPARE(target.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh = 11")).toString(),
                 QStringLiteral("2_7_1"));
    }
};

QTEST_MAIN(TestDataCopy)
#include "tst_datacopy.moc"
