/*
 * Builds a small course in a temporary database, deletes one node with DeleteNodeRows and reads
 * the results texts back with plain SQL. The nth entry of a text belongs to the nth frame of its
 * subject in insertion order, so the order in which fill() writes the frames decides which entries
 * must vanish. The step hook is shared by the whole process: the failure test installs it after
 * filling, and cleanup() takes it out again after each test.
 */
#include "AppError.h"
#include "CascadeDelete.h"
#include "Store.h"
#include "RecordCursor.h"
#include "TestSupport.h"

#include <QtTest>

// Deleting frames takes their entries out of the subject's results texts, so
// that the later entries line up with their frames again.
class TestCascadeResults : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SetCascadeStepHook({}); }
    void realigned_data();
    void realigned();
    void failedDeleteKeepsResults();

private:
    static void fill(TempDatabase &db);
    static QString results(TempDatabase &db, int student, int subject);
};

// Subject 1 in stored order: (1,1,1), (1,1,2), (1,2,1), (2,3,1), (1,1,3); the
// entries 1_k_1 stand for frame k.
void TestCascadeResults::fill(TempDatabase &db)
{
    for (const QList<int> &f : QList<QList<int>>{{1, 1, 1, 1}, {1, 1, 1, 2}, {1, 1, 2, 1}, {1, 2, 3, 1}, {1, 1, 1, 3},
                                                 {2, 4, 0, 1}})
        db.insert(QStringLiteral("Noi_dung"), {f[0], f[1], f[2], f[3], QStringLiteral("Liều")});
    db.insert(QStringLiteral("Diem_mon_hoc"), {100, 1, QVariant(), QStringLiteral("1_1_1 1_2_1 1_3_1 1_4_1 1_5_1")});
    // Student 101 has entries for two of the five frames only: a text may stop early, and a delete
    // behind its end must leave it as it is.
    db.insert(QStringLiteral("Diem_mon_hoc"), {101, 1, QVariant(), QStringLiteral("1_1_1 1_2_3")});
    db.insert(QStringLiteral("Diem_mon_hoc"), {100, 2, QVariant(), QStringLiteral("2_9_1")});
}

QString TestCascadeResults::results(TempDatabase &db, int student, int subject)
{
    return db.scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh=? AND Ma_mon=?"),
                     {student, subject})
        .toString();
}

void TestCascadeResults::realigned_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("frame") << 4 << QList<int>{1, 1, 1, 2} << "1_1_1 1_3_1 1_4_1 1_5_1" << "1_1_1";
    QTest::newRow("frame without results yet") << 4 << QList<int>{1, 1, 1, 3} << "1_1_1 1_2_1 1_3_1 1_4_1"
                                               << "1_1_1 1_2_3";
    // Section (1,1,1) holds the stored frames 1, 2 and 5, so entries 3 and 4 remain; the two-entry
    // text of student 101 loses both and becomes empty.
    QTest::newRow("section") << 3 << QList<int>{1, 1, 1, 0} << "1_3_1 1_4_1" << "";
    QTest::newRow("chapter") << 2 << QList<int>{1, 1, 0, 0} << "1_4_1" << "";
    QTest::newRow("node without frames") << 3 << QList<int>{1, 9, 9, 0} << "1_1_1 1_2_1 1_3_1 1_4_1 1_5_1"
                                         << "1_1_1 1_2_3";
}

void TestCascadeResults::realigned()
{
    QFETCH(int, level);
    QFETCH(QList<int>, codes);
    QFETCH(QString, first);
    QFETCH(QString, second);
    TempDatabase db;
    fill(db);
    DeleteNodeRows(Store::of(db.path()), {level, qint16(codes[0]), qint16(codes[1]), qint16(codes[2]), qint16(codes[3])});
    QCOMPARE(results(db, 100, 1), first);
    QCOMPARE(results(db, 101, 1), second);
    QCOMPARE(results(db, 100, 2), QStringLiteral("2_9_1"));
    // A text that became empty keeps its row, so the three rows of fill() are still counted.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 3);
}

void TestCascadeResults::failedDeleteKeepsResults()
{
    TempDatabase db;
    fill(db);
    // Throwing from the hook breaks the delete off part-way. All six frames and the full text must
    // then be found, so the rows and the results have to change together or not at all.
    SetCascadeStepHook([](const QString &table) {
        if (table == QLatin1String("Ghep_doi_45"))
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("disk full"));
    });
    QVERIFY_THROWS_EXCEPTION(AppError, DeleteNodeRows(Store::of(db.path()), {4, 1, 1, 1, 2}));
    QCOMPARE(results(db, 100, 1), QStringLiteral("1_1_1 1_2_1 1_3_1 1_4_1 1_5_1"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Noi_dung")).toInt(), 6);
}

QTEST_MAIN(TestCascadeResults)
#include "tst_cascaderesults.moc"
