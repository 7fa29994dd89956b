// On a server a teacher's change of one subject's course holds only that
// subject: the course's own operations (a frame saved or given up, a node
// edited or deleted) of another subject go ahead while another computer
// changes one subject, those of the same subject wait, and what takes new
// codes (a chapter added) waits for any.
#include "AppError.h"
#include "CascadeDelete.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "FrameRow.h"
#include "NodeWrites.h"
#include "Server.h"
#include "Store.h"

#include <QSqlQuery>
#include <QtTest>

#include <functional>

namespace {

// Chapter codes are ten times the subject, so subject 7 gets chapter 70 and subject 8 chapter 80.
// Each has section 1 with frames 1 and 2, which lets one set of codes address the same place in
// either subject.
void fillSubject(DatabaseFile &db, int subject)
{
    db.insert(QStringLiteral("Mon"), {subject, QStringLiteral("Môn %1").arg(subject), QVariant(), -1, QVariant(),
                                      QVariant(), QVariant()});
    db.insert(QStringLiteral("Chuong_bai"), {subject, subject * 10, QStringLiteral("Chương"), QVariant(), QVariant()});
    db.insert(QStringLiteral("Muc"), {subject, subject * 10, 1, QStringLiteral("Mục"), QVariant(), QVariant()});
    for (int frame = 1; frame <= 2; ++frame)
        db.insert(QStringLiteral("Noi_dung"), {subject, subject * 10, 1, frame, QStringLiteral("Liều %1").arg(frame),
                                               QVariant(), QVariant(), 5, 1});
}

} // namespace

class TestSubjectLocks : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The test lowers this to 300 ms. Setting it here also covers a test that left early on a
        // failed check, so the next row fills its database with the longer wait.
        Database::setBusyTimeoutMs(5000);
        Database::closeAll();
    }

    void aSubjectsChangeHoldsOnlyThatSubject_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("subject");
        QTest::addColumn<bool>("waits");
        for (const char *operation : {"frame.save", "frame.discard", "node.edit", "node.delete"}) {
            // The other computer holds subject 7, so subject 8 is the free one and subject 7 the
            // contested one.
            QTest::addRow("%s of another subject goes ahead", operation) << QString::fromLatin1(operation) << 8 << false;
            QTest::addRow("%s of the same subject waits", operation) << QString::fromLatin1(operation) << 7 << true;
        }
        // Subject 8 is not the one being changed, yet this row must wait, because a new chapter
        // takes a new code.
        QTest::newRow("a new chapter's code waits") << QStringLiteral("node.create") << 8 << true;
    }
    void aSubjectsChangeHoldsOnlyThatSubject()
    {
        QFETCH(QString, operation);
        QFETCH(int, subject);
        QFETCH(bool, waits);
        DatabaseFile db(DatabaseFile::Engine::Server);
        fillSubject(db, 7);
        fillSubject(db, 8);
        Store &store = Store::of(db.path());
        const qint16 s = qint16(subject);
        const FrameCodes frame{s, qint16(subject * 10), 1, 2};
        // Kept as a callable because a refused operation is run a second time after the other
        // write has ended.
        const std::function<void()> run = [&] {
            if (operation == QLatin1String("frame.save")) {
                FrameWrite values;
                values.name = QStringLiteral("Liều mới");
                WriteFrameRow(store, frame, values, MissingRow::Fail);
            } else if (operation == QLatin1String("frame.discard")) {
                DiscardFrame(store, frame);
            } else if (operation == QLatin1String("node.edit")) {
                // The edit itself is the callback, run on this side's connection. A failed QVERIFY
                // inside it leaves just the callback, though the test is still recorded as failed.
                EditNode(store, 4, {s, frame.Ma_chuong_bai, 1, 2}, [&] {
                    QSqlQuery q(Database::connection(db.path()));
                    q.prepare(QStringLiteral("UPDATE Noi_dung SET He_so = 2 WHERE Ma_mon = ? AND Ma_lieu = 2"));
                    q.addBindValue(s);
                    QVERIFY(q.exec());
                });
            } else if (operation == QLatin1String("node.delete")) {
                NodeCodes node;
                // Level 3 addresses section 1, one level above the frame that level 4 names in the
                // edit.
                node.level = 3;
                node.Ma_mon = s;
                node.Ma_chuong_bai = frame.Ma_chuong_bai;
                node.Ma_muc = 1;
                DeleteNodeRows(store, node);
            } else {
                NodeValues values;
                values.name = QStringLiteral("Chương mới");
                CreateChapter(store, s, values);
            }
        };
        // Another computer, a teacher changing subject 7, in the middle of its write.
        QSqlDatabase other = Server::open(db.path(), QStringLiteral("teacher of subject 7"));
        // A separately named connection plays the other computer. Its write stays open across
        // run() until the COMMIT further down.
        Server::beginWrite(other, 5000, WriteLock::ofSubject(7));
        // A blocked operation now gives up after 300 ms instead of 5 seconds.
        Database::setBusyTimeoutMs(300);
        try {
            run();
            // Reached when run() did not throw, which is a failure for a row that should wait.
            QVERIFY2(!waits, "went ahead of the other teacher's change of its subject");
        } catch (const AppError &e) {
            QVERIFY2(waits, qPrintable(e.description()));
            // The number is checked too, so an unrelated error cannot pass for a wait.
            QCOMPARE(e.number(), ErrorNumber::DatabaseLocked);
        }
        QSqlQuery(other).exec(QStringLiteral("COMMIT"));
        other.close();
        // Qt wants no QSqlDatabase handle left on a connection when it is removed, so this copy is
        // emptied first.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("teacher of subject 7"));
        // Refused whole, then done once the other teacher is done.
        if (waits)
            run();
    }
};

QTEST_GUILESS_MAIN(TestSubjectLocks)
#include "tst_subjectlocks.moc"
