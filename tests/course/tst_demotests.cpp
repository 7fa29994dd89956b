/*
 * Builds the demo course database once with the command-line tool, then checks its contents from
 * several sides. The set-up writes into a temporary folder and leaves behind the database path and
 * the list of frame codes, which the later tests read. Some tests query the tables directly
 * through cursors, while another runs the tool again as a separate process and compares its
 * output. Qt Test runs the set-up before the tests and the clean-up after them, so the tests can
 * rely on the shared path and list being filled.
 */
#include "Database.h"
#include "RecordCursor.h"
#include "Rtf.h"
#include "Schema.h"
#include "StoredPath.h"
#include "SubjectOutline.h"
#include "TestRecordRules.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The demo course has tests on every frame, with pictures that the program
// folder holds; it passes its own course check, and no result it holds is
// more than its frame's in-use tests can give.
class TestDemoTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL),
                   {QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), m_dir.path()});
        // QVERIFY leaves the function when it fails, so the exit code is read only after the
        // process has ended within 60 seconds.
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        m_file = QDir(m_dir.path()).filePath(QStringLiteral("Database.mdb"));
        namespace N = Schema::Noi_dung;
        RecordCursor c;
        c.bind(m_file, Query::wholeTable(N::table));
        for (; !c.atEOF(); c.moveNext()) {
            const FrameCodes codes{qint16(c.integer(N::Ma_mon)), qint16(c.integer(N::Ma_chuong_bai)),
                                   qint16(c.integer(N::Ma_muc)), qint16(c.integer(N::Ma_lieu))};
            m_frames << codes;
        }
        // The 14 frames are the 10 of the theory subject and the 4 of the practice subject that
        // the course check reports further down. A change to the demo data has to keep these
        // numbers in step.
        QCOMPARE(m_frames.size(), 14);
    }

    // Closes the database before m_dir is destroyed, since QTemporaryDir deletes its folder, and
    // the database file in it, at that point.
    void cleanupTestCase() { Database::closeAll(); }

    void everyFrameHasTestsOfBothSorts()
    {
        // These three totals run over the whole course, while the two counters inside the loop
        // start again for each frame. One frame may therefore hold a single sort of matching test,
        // as long as both sorts turn up often enough overall.
        int matching34 = 0, matching45 = 0, notInUse = 0;
        for (const FrameCodes &codes : std::as_const(m_frames)) {
            int chooseWithPicture = 0, matching = 0;
            for (TestKind kind : AllTestKinds) {
                RecordCursor c;
                c.bind(m_file, FrameTestsQuery(kind, codes));
                for (; !c.atEOF(); c.moveNext()) {
                    const TestValues v = ReadTestRow(c, kind);
                    for (const QString &picture : v.pictures) {
                        QVERIFY(!picture.isEmpty());
                        QVERIFY2(QFileInfo::exists(QDir(m_dir.path()).filePath(FileNameOf(picture))),
                                 qPrintable(picture));
                    }
                    for (const QByteArray &text : v.richTexts)
                        QVERIFY(!Rtf::plainText(text).trimmed().isEmpty());
                    // Comes before the in-use tally, so tests that are out of use must be
                    // answerable too.
                    QVERIFY(UnanswerableReasons(kind, v).isEmpty());
                    if (!v.inUse)
                        ++notInUse;
                    if (kind == TestKind::Choose)
                        ++chooseWithPicture;
                    else
                        ++matching;
                    // The comparison adds 1 when true and 0 when false.
                    matching34 += kind == TestKind::Match34;
                    matching45 += kind == TestKind::Match45;
                }
            }
            QVERIFY(chooseWithPicture > 0);
            QVERIFY(matching > 0);
        }
        QVERIFY(matching34 >= 3 && matching45 >= 3);
        QVERIFY(notInUse >= 3);
    }

    // Qt Test calls this first, then runs passesItsOwnCourseCheck once per row. The expected line
    // is compared whole, including its final newline.
    void passesItsOwnCourseCheck_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("line");
        QTest::newRow("theory") << "Tin học cơ sở" << "Tin học cơ sở: 10 frames, nothing stops a student\n";
        QTest::newRow("practice") << "Thực hành soạn thảo văn bản"
                                  << "Thực hành soạn thảo văn bản: 4 frames, nothing stops a student\n";
    }
    void passesItsOwnCourseCheck()
    {
        QFETCH(QString, subject);
        QFETCH(QString, line);
        // Drops this process's hold on the file before another process opens it. Later tests bind
        // their cursors to the same path again.
        Database::closeAll();
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("check"), QStringLiteral("--subject"), subject, m_file});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), line);
        QCOMPARE(tool.exitCode(), 0);
    }

    // Every score a results text holds is one a run of its frame can give.
    void resultsWithinTheFramesPoints()
    {
        int entries = 0;
        for (qint16 subject : {1, 2}) {
            RecordCursor cursor;
            const SubjectOutline outline = ReadSubjectOutline(cursor, m_file, subject);
            cursor.bind(m_file, Query::matching(Schema::Diem_mon_hoc::table,
                                                {{columnName(Schema::Diem_mon_hoc::Ma_mon), subject}}));
            for (; !cursor.atEOF(); cursor.moveNext()) {
                const QStringList texts = cursor.text(Schema::Diem_mon_hoc::Ket_qua).split(QLatin1Char(' '));
                // Scores pair with frames by position, so this bound must hold before k is used as
                // an index into outline.frames.
                QVERIFY(texts.size() <= qsizetype(outline.frames.size()));
                for (qsizetype k = 0; k < texts.size(); ++k) {
                    // Takes the second field between underscores: a text such as "a_7_b" gives 7.
                    const int score = texts[k].section(QLatin1Char('_'), 1, 1).toInt();
                    const int points = outline.framePoints(outline.frames[size_t(k)].codes);
                    QVERIFY2(score >= 0 && score <= points, qPrintable(texts.join(QLatin1Char(' '))));
                    ++entries;
                }
            }
        }
        // Keeps the test from passing merely because few or no results were read.
        QVERIFY(entries > 200);
    }

    void questionsInVietnamese()
    {
        RecordCursor c;
        c.bind(m_file, FrameTestsQuery(TestKind::Choose, m_frames.first()));
        // Only the start is compared: the question, a line break and the first numbered choice,
        // all held in one rich text field.
        QVERIFY(Rtf::plainText(c.bytes(Schema::Chon_dung_135::Cau_hoi))
                    .startsWith(QStringLiteral("Bộ phận nào thực hiện các lệnh của chương trình?\n1. Bộ nhớ RAM")));
        QCOMPARE(c.integer(Schema::Chon_dung_135::Cau_dung), 2);
    }

private:
    QTemporaryDir m_dir;
    QString m_file;
    QList<FrameCodes> m_frames;
};

QTEST_MAIN(TestDemoTests)
#include "tst_demotests.moc"
