#include "Database.h"
#include "RecordCursor.h"
#include "Rtf.h"
#include "Schema.h"
#include "StoredPath.h"
#include "TestRecordRules.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The demo course has tests on every frame of its first chapter and of both
// practice lessons, with pictures that the program folder holds.
class TestDemoTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QProcess tool;
        tool.start(QStringLiteral(DAYHOC_TOOL),
                   {QStringLiteral("makedb"), QStringLiteral(DAYHOC_SOURCE_DIR "/data"), m_dir.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        m_file = QDir(m_dir.path()).filePath(QStringLiteral("Database.mdb"));
        namespace N = Schema::Noi_dung;
        RecordCursor c;
        c.bind(m_file, Query::wholeTable(N::table));
        for (; !c.atEOF(); c.moveNext()) {
            const FrameCodes codes{qint16(c.integer(N::Ma_mon)), qint16(c.integer(N::Ma_chuong_bai)),
                                   qint16(c.integer(N::Ma_muc)), qint16(c.integer(N::Ma_lieu))};
            // The first chapter of the theory subject, and every lesson of the practice one.
            if ((codes.Ma_mon == 1 && codes.Ma_chuong_bai == 1) || codes.Ma_mon == 2)
                m_frames << codes;
        }
        QCOMPARE(m_frames.size(), 9);
    }

    void cleanupTestCase() { Database::closeAll(); }

    void everyFrameHasTestsOfBothSorts()
    {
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
                    QVERIFY(UnanswerableReasons(kind, v).isEmpty());
                    if (!v.inUse)
                        ++notInUse;
                    if (kind == TestKind::Choose)
                        ++chooseWithPicture;
                    else
                        ++matching;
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

    void questionsInVietnamese()
    {
        RecordCursor c;
        c.bind(m_file, FrameTestsQuery(TestKind::Choose, m_frames.first()));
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
