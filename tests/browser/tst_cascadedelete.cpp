/*
 * Deletes course nodes, mostly with the main window's delete button and in places by calling the
 * delete code directly, then checks the rows, the lists and the messages. A typical test builds a
 * window on its own temporary database, adds tests and results, walks to a node with selectNode
 * and clicks. Rows are compared either by counts under a condition or by a whole snapshot taken
 * before the click. MessageScript records the boxes and supplies queued answers, so an answer has
 * to be queued before the click that asks. AppState and the cascade step hook are shared beyond a
 * single test, and the hook is reset after each one.
 */
#include "MainWindowFixture.h"

#include "AppError.h"
#include "CascadeDelete.h"
#include "DeleteNode.h"
#include "NodeWrites.h"
#include "Store.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Fixture;

namespace {

const QStringList allTables = {"Mon",           "Chuong_bai",  "Muc",         "Noi_dung",
                               "Chon_dung_135", "Ghep_doi_34", "Ghep_doi_45", "Diem_mon_hoc"};

// Every row of every table the delete may touch, in stored order.
QStringList snapshot(TempDatabase &db)
{
    QStringList rows;
    QSqlQuery q(Database::connection(db.path()));
    // The table order and the rowid order are fixed, so two snapshots are equal when the same rows
    // are stored in the same order. The table name in front of each row keeps equal values in
    // different tables apart.
    for (const QString &table : allTables) {
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The condition is pasted into the SQL as it is, so "TRUE" or "1" counts the whole table.
int count(TempDatabase &db, const QString &table, const QString &condition)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition)).toInt();
}

// The fixture's curriculum with tests for every frame and results for two subjects.
void addTestsAndResults(TempDatabase &db)
{
    // Gives chapter 3 a frame of its own, so that deleting chapter 1 or its section 1 can be shown
    // to leave a neighbour's rows alone.
    db.insert(QStringLiteral("Noi_dung"), {1, 3, 3, 1, QStringLiteral("Liều chương hai")});
    // Subject, chapter, section and frame codes. The frames of subject 2 have section 0, because
    // its lessons lead straight to frames.
    const QList<QList<int>> frames = {{1, 1, 1, 1}, {1, 1, 1, 2}, {1, 3, 3, 1}, {2, 4, 0, 1}, {2, 5, 0, 1}};
    for (const QList<int> &f : frames) {
        db.insert(QStringLiteral("Chon_dung_135"), {f[0], f[1], f[2], f[3], 1});
        db.insert(QStringLiteral("Ghep_doi_34"), {f[0], f[1], f[2], f[3], 1});
        db.insert(QStringLiteral("Ghep_doi_45"), {f[0], f[1], f[2], f[3], 1});
    }
    // Two students have results in subject 1 and one has results in subject 2. That is why the
    // data rows expect 3 results after a delete below the subject, and 1 after subject 1 is gone.
    db.insert(QStringLiteral("Diem_mon_hoc"), {100, 1, QVariant(), QStringLiteral("1_5_1")});
    db.insert(QStringLiteral("Diem_mon_hoc"), {101, 1, QVariant(), QStringLiteral("1_3_2")});
    db.insert(QStringLiteral("Diem_mon_hoc"), {100, 2, QVariant(), QStringLiteral("1_4_1")});
}

QString frameCondition(int mon, int chuong, int muc, int lieu)
{
    return QStringLiteral("Ma_mon=%1 AND Ma_chuong_bai=%2 AND Ma_muc=%3 AND Ma_lieu=%4")
        .arg(mon).arg(chuong).arg(muc).arg(lieu);
}

// Walks the main window down to a node, as an author clicks it.
void selectNode(MainWindow &main, const QStringList &path)
{
    // A path of the theory subject has up to four names, one of the practice subject up to three.
    // The third name is therefore a section in the first case and a frame in the second.
    const bool theorySubject = path.first() == theory;
    main.openSubject(path.first(), theorySubject ? theoryPassword : practicePassword);
    if (path.size() > 1)
        click(main.w->List_Chuong, path.at(1));
    if (path.size() > 2 && theorySubject)
        click(main.w->List_Muc, path.at(2));
    // path.last() is the frame in both shapes: index 3 for theory, index 2 for practice. A path
    // that stops earlier never gets here, so its last node stays the selected one.
    if (path.size() > 3 || (path.size() > 2 && !theorySubject))
        click(main.w->List_Lieu, path.last());
}

} // namespace

// Qt Test runs the private slots one by one, and a slot with a "_data" partner once per data row.
// Windows and databases are locals of the slot, so rows written by one run do not reach the next.
class TestCascadeDelete : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and every data row, also when a check failed and left the test early.
    // The hooks capture locals of the test by reference, so one left in place would use variables
    // that no longer exist.
    void cleanup() { SetCascadeStepHook({}); }

    void tablesInOrder_data()
    {
        // The order inside each list counts, since it is compared with the order in which the
        // tables are really cleared. A new table in the cascade has to be added here at its place
        // for each level it belongs to.
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("subject") << 1
                                 << QStringList{"Mon", "Muc", "Noi_dung", "Diem_mon_hoc", "Chon_dung_135",
                                                "Chuong_bai", "Ghep_doi_34", "Ghep_doi_45", "TT_Nguoc"};
        QTest::newRow("chapter") << 2
                                 << QStringList{"Muc", "Noi_dung", "Chon_dung_135", "Chuong_bai", "Ghep_doi_34",
                                                "Ghep_doi_45"};
        QTest::newRow("section") << 3
                                 << QStringList{"Muc", "Noi_dung", "Chon_dung_135", "Ghep_doi_34", "Ghep_doi_45"};
        QTest::newRow("frame") << 4 << QStringList{"Noi_dung", "Chon_dung_135", "Ghep_doi_34", "Ghep_doi_45"};
        // Levels outside 1 to 4 name no node and must give an empty list, so that the delete
        // clears no table at all.
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("beyond") << 5 << QStringList{};
    }

    // A deleted subject takes its requests with it, and its code is not given
    // to the next subject while rows of another program's making still carry it.
    void subjectCodesOfLeftoverRowsAreNotReused()
    {
        // Subject 2 is deleted properly, while code 3 has no subject but is still carried by a
        // result row. This gives the two kinds of unused code that CreateSubject has to tell
        // apart.
        TempDatabase db;
        db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Một"), QVariant(), true});
        db.insert(QStringLiteral("Mon"), {2, QStringLiteral("Hai"), QVariant(), true});
        db.exec(QStringLiteral("INSERT INTO TT_Nguoc VALUES (2, 11, 'x')"));
        db.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 2, NULL, '1_1_1')"));
        db.exec(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (11, 3, NULL, '1_1_1')")); // left by an older program
        Store &store = Store::of(db.path());
        // Level 1, subject 2. The codes below the subject are 0 because a subject delete has no
        // chapter, section or frame to name.
        DeleteNodeRows(store, {1, 2, 0, 0, 0});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TT_Nguoc")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc WHERE Ma_mon = 2")).toInt(), 0);
        NodeValues values;
        values.name = QStringLiteral("Mới");
        // Code 1 is in use and 2 is free again with no rows left behind, so the new subject gets
        // 2.
        QCOMPARE(CreateSubject(store, values), qint16(2));
        values.name = QStringLiteral("Mới nữa");
        // Now 1 and 2 are taken and 3 still has a result row, so the next code is 4. Giving out 3
        // would hand an old student's result to a new subject.
        QCOMPARE(CreateSubject(store, values), qint16(4));
    }

    void tablesInOrder()
    {
        QFETCH(int, level);
        QFETCH(QStringList, tables);
        // First the list as the function gives it; below, the steps a real delete takes, as the
        // hook sees them. Checking both keeps the list and the cascade from drifting apart.
        QCOMPARE(DeleteTables(level), tables);
        QStringList cleared;
        SetCascadeStepHook([&](const QString &table) { cleared << table; });
        TempDatabase db;
        // The test adds no rows, so this also shows that the hook is called for a table where
        // nothing had to be deleted.
        DeleteNodeRows(Store::of(db.path()), {level, 1, 1, 1, 1});
        QCOMPARE(cleared, tables);
    }

    // Each row gives the node to click, the question expected, the counts after the delete and the
    // list that is refilled. Counts of 0 prove that the node's rows went; the others prove that
    // neighbours stayed.
    void deleteAtEachLevel_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("question");
        // "table|condition|rows left" after the delete
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("listLevel");
        QTest::addColumn<QStringList>("listAfter");

        // Frame 1 of the same section is the neighbour here: it differs in the last code alone, so
        // a delete that left Ma_lieu out of its condition would fail these counts.
        QTest::newRow("frame") << QStringList{theory, "Chương 1", "Mục 1.1", "Liều 2"}
                               << "Bạn có chắc chắn xoá liều này không ?"
                               << QStringList{"Noi_dung|" + frameCondition(1, 1, 1, 2) + "|0",
                                              "Noi_dung|" + frameCondition(1, 1, 1, 1) + "|1",
                                              "Chon_dung_135|" + frameCondition(1, 1, 1, 2) + "|0",
                                              "Ghep_doi_34|" + frameCondition(1, 1, 1, 2) + "|0",
                                              "Ghep_doi_45|" + frameCondition(1, 1, 1, 2) + "|0",
                                              "Chon_dung_135|" + frameCondition(1, 1, 1, 1) + "|1",
                                              "Ghep_doi_45|" + frameCondition(1, 1, 1, 1) + "|1",
                                              "Muc|Ma_muc=1|1", "Diem_mon_hoc|TRUE|3"}
                               << 4 << QStringList{"Liều 1"};
        // Sections 1 and 2 share chapter 1, and section 3 belongs to chapter 3. The chapter row
        // itself must remain although one of its sections is gone.
        QTest::newRow("section") << QStringList{theory, "Chương 1", "Mục 1.1"}
                                 << "Bạn có chắc chắn xoá mục này không ?"
                                 << QStringList{"Muc|Ma_muc=1|0", "Muc|Ma_muc=2|1", "Muc|Ma_muc=3|1",
                                                "Noi_dung|Ma_mon=1 AND Ma_muc=1|0",
                                                "Chon_dung_135|Ma_mon=1 AND Ma_muc=1|0",
                                                "Ghep_doi_34|Ma_mon=1 AND Ma_muc=1|0",
                                                "Ghep_doi_45|Ma_mon=1 AND Ma_muc=1|0",
                                                "Noi_dung|Ma_muc=3|1", "Chon_dung_135|Ma_muc=3|1",
                                                "Chuong_bai|Ma_chuong_bai=1|1", "Diem_mon_hoc|TRUE|3"}
                                 << 3 << QStringList{"Mục 'nháy'"};
        // The two chapters left have the same name, so both must still be listed: the delete has
        // to go by code and not by name.
        QTest::newRow("chapter of a theory subject")
            << QStringList{theory, "Chương 1"} << "Bạn có chắc chắn xoá chương này không ?"
            << QStringList{"Chuong_bai|Ma_chuong_bai=1|0", "Chuong_bai|Ma_mon=1|2",
                           "Muc|Ma_chuong_bai=1|0", "Muc|Ma_chuong_bai=3|1",
                           "Noi_dung|Ma_chuong_bai=1|0", "Noi_dung|Ma_chuong_bai=3|1",
                           "Chon_dung_135|Ma_chuong_bai=1|0", "Ghep_doi_34|Ma_chuong_bai=1|0",
                           "Ghep_doi_45|Ma_chuong_bai=1|0", "Ghep_doi_45|Ma_chuong_bai=3|1",
                           "Diem_mon_hoc|TRUE|3"}
            << 2 << QStringList{"Chương trùng", "Chương trùng"};
        // A lesson is stored as a chapter and is asked about with the chapter's question. Its
        // frames hang from it directly, so no section is counted.
        QTest::newRow("lesson of a practice subject")
            << QStringList{practice, "Bài 1"} << "Bạn có chắc chắn xoá chương này không ?"
            << QStringList{"Chuong_bai|Ma_chuong_bai=4|0", "Chuong_bai|Ma_chuong_bai=5|1",
                           "Noi_dung|Ma_chuong_bai=4|0", "Noi_dung|Ma_chuong_bai=5|1",
                           "Chon_dung_135|Ma_chuong_bai=4|0", "Ghep_doi_34|Ma_chuong_bai=4|0",
                           "Ghep_doi_45|Ma_chuong_bai=4|0", "Ghep_doi_34|Ma_chuong_bai=5|1",
                           "Diem_mon_hoc|Ma_mon=2|1"}
            << 2 << QStringList{"Bài 'hai'"};
        // The one level that takes results along: those of subject 1 go, the one of subject 2
        // stays. The subject list keeps its two other names.
        QTest::newRow("subject")
            << QStringList{theory} << "Bạn có chắc chắn xoá môn này không ?"
            << QStringList{"Mon|Ma_mon=1|0", "Chuong_bai|Ma_mon=1|0", "Muc|Ma_mon=1|0", "Noi_dung|Ma_mon=1|0",
                           "Chon_dung_135|Ma_mon=1|0", "Ghep_doi_34|Ma_mon=1|0", "Ghep_doi_45|Ma_mon=1|0",
                           "Diem_mon_hoc|Ma_mon=1|0", "Mon|TRUE|2", "Chuong_bai|Ma_mon=2|2",
                           "Noi_dung|Ma_mon=2|2", "Chon_dung_135|Ma_mon=2|2", "Diem_mon_hoc|Ma_mon=2|1"}
            << 1 << QStringList{practice, quoted};
    }

    void deleteAtEachLevel()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, question);
        QFETCH(QStringList, left);
        QFETCH(int, listLevel);
        QFETCH(QStringList, listAfter);

        MessageScript messages;
        MainWindow main;
        addTestsAndResults(main.db);
        selectNode(main, path);
        // Walking to the node must not raise a box, or the count of 1 after the click would not
        // prove that the delete asked exactly once.
        QCOMPARE(messages.count(), 0);

        // No answer is queued and the delete still goes through; a test that wants a refusal
        // queues No.
        main.w->SSC_Delete->click();

        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Delete"));
        QCOMPARE(messages.last().text, question);
        QCOMPARE(messages.last().buttons, Messages::Buttons::YesNo);
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        // Splits "table|condition|rows left" at the bars, so a condition in the data must not
        // contain a bar itself. "Muc|Ma_muc=1|0" asks for no row of section 1.
        for (const QString &expected : std::as_const(left)) {
            const QStringList parts = expected.split(QLatin1Char('|'));
            QCOMPARE(QString::number(count(main.db, parts[0], parts[1])), parts[2]);
        }
        // The deleted node's own list is filled again without it and with nothing selected. The
        // lists below belonged to that node and must be empty: after a chapter, level 2, those are
        // levels 3 and 4.
        QCOMPARE(items(main.w->listOf(listLevel)), listAfter);
        QVERIFY(!main.w->listOf(listLevel)->currentItem());
        for (int level = listLevel + 1; level <= 4; ++level)
            QCOMPARE(main.w->listOf(level)->count(), 0);
    }

    // With the subject gone none is open, so the level options and the editing buttons have
    // nothing to act on. The options must be unchecked as well as disabled, or one would still
    // show a chosen level.
    void deletingASubjectWithdrawsTheButtons()
    {
        MessageScript messages;
        MainWindow main;
        selectNode(main, {theory});
        main.w->SSC_Delete->click();
        for (QRadioButton *option : {main.w->Opt_Mon, main.w->Opt_Chuong, main.w->Opt_Muc, main.w->Opt_Lieu}) {
            QVERIFY(!option->isEnabled());
            QVERIFY(!option->isChecked());
        }
        for (QToolButton *button : {main.w->SSC_New, main.w->SSC_Sua, main.w->SSC_Delete, main.w->SSC_MatKhau})
            QVERIFY(!button->isEnabled());
    }

    void deletingTheOnlySubjectShowsThePlaceholder()
    {
        MessageScript messages;
        MainWindow main(false);
        main.db.insert(QStringLiteral("Mon"), {1, QStringLiteral("Môn duy nhất"), QVariant(), true});
        main.db.insert(QStringLiteral("Chuong_bai"), {1, 1, QStringLiteral("Chương")});
        // The window was built before these rows were inserted, so the subject list has to be
        // cleared and read again by hand.
        main.w->List_Mon->clear();
        main.w->FillHierarchyList(1);
        main.openSubject(QStringLiteral("Môn duy nhất"), QString());
        QCOMPARE(items(main.w->List_Chuong), QStringList{QStringLiteral("Chương")});
        main.w->SSC_Delete->click();
        // An empty subject list shows its placeholder line, so it has one item; the lists below
        // are really empty.
        QCOMPARE(items(main.w->List_Mon), QStringList{QStringLiteral("Chưa có môn học nào")});
        for (int level = 2; level <= 4; ++level)
            QCOMPARE(main.w->listOf(level)->count(), 0);
        QCOMPARE(count(main.db, "Chuong_bai", "1"), 0);
    }

    void deletingTheLastFrameLeavesTheListEmpty()
    {
        MessageScript messages;
        MainWindow main;
        // The only frame of this lesson. Unlike the subject list, the frame list stays at zero
        // items after its last delete and gets no placeholder.
        selectNode(main, {practice, "Bài 1", "Liều thực hành"});
        main.w->SSC_Delete->click();
        QCOMPARE(main.w->List_Lieu->count(), 0);
        QCOMPARE(count(main.db, "Noi_dung", "Ma_chuong_bai=4"), 0);
    }

    // One path for each level, because the question is asked for all four and a refusal must stop
    // the delete at each.
    void answeringNoChangesNothing_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::newRow("subject") << QStringList{theory};
        QTest::newRow("chapter") << QStringList{theory, "Chương 1"};
        QTest::newRow("section") << QStringList{theory, "Chương 1", "Mục 1.1"};
        QTest::newRow("frame") << QStringList{theory, "Chương 1", "Mục 1.1", "Liều 1"};
    }

    void answeringNoChangesNothing()
    {
        QFETCH(QStringList, path);
        MessageScript messages;
        MainWindow main;
        addTestsAndResults(main.db);
        selectNode(main, path);
        // Taken after the walk to the node, so that the comparison covers what the click on delete
        // does and nothing before it.
        const QStringList before = snapshot(main.db);
        QList<QStringList> lists;
        for (int level = 1; level <= 4; ++level)
            lists << items(main.w->listOf(level));

        // Queued first, as the question is asked and answered inside the click.
        messages.answers << Messages::Answer::No;
        main.w->SSC_Delete->click();

        QCOMPARE(messages.count(), 1);
        QCOMPARE(snapshot(main.db), before);
        for (int level = 1; level <= 4; ++level)
            QCOMPARE(items(main.w->listOf(level)), lists.at(level - 1));
        // The node is still selected after a refusal, so the author must be able to ask again.
        QVERIFY(main.w->SSC_Delete->isEnabled());
    }

    // A node that its list no longer shows selected is never deleted: after a
    // delete, a password that empties the lists below the subject, or a refill
    // of its list, the delete button asks nothing and changes nothing.
    void aNodeNotShownSelectedIsNotDeleted_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("then");
        // Four nodes times three events give 12 rows. Subjects are left to the tests further down,
        // as their cases turn on a reused code and a cancelled password.
        const QStringList chapter{theory, "Chương 1"};
        const QStringList section{theory, "Chương 1", "Mục 1.1"};
        const QStringList frame{theory, "Chương 1", "Mục 1.1", "Liều 1"};
        const QStringList lesson{practice, "Bài 1"};
        for (const char *then : {"delete", "system password", "refill"}) {
            QTest::addRow("chapter, after a %s", then) << chapter << QString::fromLatin1(then);
            QTest::addRow("section, after a %s", then) << section << QString::fromLatin1(then);
            QTest::addRow("frame, after a %s", then) << frame << QString::fromLatin1(then);
            QTest::addRow("lesson, after a %s", then) << lesson << QString::fromLatin1(then);
        }
    }

    void aNodeNotShownSelectedIsNotDeleted()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, then);
        MessageScript messages;
        MainWindow main;
        addTestsAndResults(main.db);
        selectNode(main, path);
        // Kept in a local because the event that follows may change the shared state, and the
        // refill below needs the level of the node that was selected.
        const int level = AppState.SelectedLevel;
        QVERIFY(level >= 2);
        // This first delete is a real one and asks its question. The click under test is the
        // second one, which finds the node gone from its list.
        if (then == QLatin1String("delete")) {
            main.w->SSC_Delete->click();
            QCOMPARE(messages.count(), 1);
        } else if (then == QLatin1String("system password")) {
            PasswordAnswers answers({systemPassword});
            main.w->SSC_KeySystem->click();
            settle();
            // A click on a disabled button does nothing, so without this check the test could pass
            // without reaching the delete code.
            QVERIFY(main.w->SSC_Delete->isEnabled());
        } else {
            // The same names come back from the database, but the selection does not. The node
            // still exists here, so a delete by remembered codes would show up in the snapshot.
            main.w->ClearHierarchyList(level);
            main.w->FillHierarchyList(level);
        }
        // The count is 1 after the "delete" event and may be another number after the others, so
        // the check below compares with it instead of with 0.
        const int asked = messages.count();
        const QStringList before = snapshot(main.db);
        QList<QStringList> lists;
        for (int l = 1; l <= 4; ++l)
            lists << items(main.w->listOf(l));

        main.w->SSC_Delete->click();

        QCOMPARE(messages.count(), asked);
        QCOMPARE(snapshot(main.db), before);
        for (int l = 1; l <= 4; ++l)
            QCOMPARE(items(main.w->listOf(l)), lists.at(l - 1));
    }

    void aPlaceholderIsNotDeleted()
    {
        MessageScript messages;
        MainWindow main;
        addTestsAndResults(main.db);
        // A real section is selected first, so that a delete going by an earlier selection would
        // remove Mục 1.1 and change the snapshot.
        selectNode(main, {theory, "Chương 1", "Mục 1.1"});
        // The second chapter of that name has no sections: its list shows the placeholder.
        click(main.w->List_Chuong, 1);
        click(main.w->List_Muc, "Chưa có mục nào");
        // The placeholder counts as a selection at section level. The level alone therefore does
        // not tell that there is a section to delete.
        QCOMPARE(AppState.SelectedLevel, qint16(3));
        const QStringList before = snapshot(main.db);

        main.w->SSC_Delete->click();

        QCOMPARE(messages.count(), 0);
        QCOMPARE(snapshot(main.db), before);
    }

    void aFailureHalfWayLeavesEveryTableAsItWas_data()
    {
        // failAfter has to be a table that tablesInOrder_data lists for the same level, or the
        // hook never throws and the delete succeeds. For a frame, Ghep_doi_34 is the third of
        // four, so two tables were already cleared before it.
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("failAfter");
        QTest::newRow("subject, after its results") << QStringList{theory} << "Diem_mon_hoc";
        QTest::newRow("subject, after the last table") << QStringList{theory} << "Ghep_doi_45";
        QTest::newRow("chapter") << QStringList{theory, "Chương 1"} << "Chon_dung_135";
        QTest::newRow("section") << QStringList{theory, "Chương 1", "Mục 1.1"} << "Noi_dung";
        QTest::newRow("frame") << QStringList{theory, "Chương 1", "Mục 1.1", "Liều 1"} << "Ghep_doi_34";
    }

    void aFailureHalfWayLeavesEveryTableAsItWas()
    {
        QFETCH(QStringList, path);
        QFETCH(QString, failAfter);
        MessageScript messages;
        MainWindow main;
        addTestsAndResults(main.db);
        selectNode(main, path);
        const QStringList before = snapshot(main.db);
        QList<QStringList> lists;
        for (int level = 1; level <= 4; ++level)
            lists << items(main.w->listOf(level));
        // The error comes out of the middle of the cascade, when rows of at least one table are
        // already deleted. These must come back, which works only if all steps are undone
        // together.
        SetCascadeStepHook([&](const QString &table) {
            if (table == failAfter)
                throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Đĩa hỏng"));
        });

        main.w->SSC_Delete->click();

        // Two boxes: the question, then the error. The error text is checked by its beginning,
        // since more follows after the line break.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Đĩa hỏng\n")));
        QCOMPARE(snapshot(main.db), before);
        for (int level = 1; level <= 4; ++level)
            QCOMPARE(items(main.w->listOf(level)), lists.at(level - 1));

        // The database is usable again at once: the same delete now goes through.
        SetCascadeStepHook({});
        // Nothing is selected anew: the node must still be selected after the failure. The third
        // message is the question alone, so no second error was shown.
        main.w->SSC_Delete->click();
        QCOMPARE(messages.count(), 3);
        QVERIFY(snapshot(main.db).size() < before.size());
    }

    // After a subject is deleted its code is free again: the next new subject
    // takes it. A later click on the delete button must not reach that subject,
    // which the author never selected.
    void aNewSubjectWithTheDeletedCodeIsNotDeletedUnselected()
    {
        MessageScript messages;
        MainWindow main;
        // This subject has code 3, the highest one in the fixture, so the next new subject can be
        // recognised by the same code.
        main.openSubject(quoted, QString());
        main.w->SSC_Delete->click();
        QCOMPARE(count(main.db, "Mon", "Ma_mon=3"), 0);
        {
            PasswordAnswers answers({systemPassword});
            // Deleting a subject disables the editing buttons, and the system password brings them
            // back so that a new subject can be made.
            main.w->SSC_KeySystem->click();
        }
        settle();
        // Set up before the click on SSC_New, because the editor is modal: the script types the
        // name and presses its button while that click is still waiting.
        ModalScript editor([&](QWidget *w) {
            w->findChild<QLineEdit *>(QStringLiteral("Text_name"))->setText(QStringLiteral("Môn mới"));
            w->findChild<QPushButton *>(QStringLiteral("Cmd_Dy"))->click();
        });
        main.w->SSC_New->click();
        settle();
        // Proves the case is really there: the new subject took code 3. Without it the last click
        // would have nothing to hit wrongly.
        QCOMPARE(count(main.db, "Mon", "Ma_mon=3"), 1);
        const QStringList subjects = items(main.w->List_Mon);
        const QStringList before = snapshot(main.db);
        const int shown = messages.count();

        main.w->SSC_Delete->click();

        QCOMPARE(snapshot(main.db), before);
        QCOMPARE(items(main.w->List_Mon), subjects);
        QCOMPARE(messages.count(), shown);
    }

    // A refused or cancelled subject password leaves that subject selected but
    // not current; the delete button, enabled again by the system password, must
    // not take it out of the list while its rows stay.
    void aSubjectWhosePasswordWasNotGivenIsNotDeleted()
    {
        MessageScript messages;
        MainWindow main;
        main.openSubject(theory, theoryPassword);
        {
            // Must exist before the click on the list, since selecting the subject opens the
            // password window and the click returns after it is closed.
            ModalScript cancel([](QWidget *w) { cancelPassword(w); });
            click(main.w->List_Mon, practice);
        }
        settle();
        {
            PasswordAnswers answers({systemPassword});
            main.w->SSC_KeySystem->click();
        }
        settle();
        // The system password enables the button for the whole window, although the subject shown
        // selected was never opened. The refusal must therefore come from the delete code and not
        // from a disabled button.
        QVERIFY(main.w->SSC_Delete->isEnabled());
        const QStringList subjects = items(main.w->List_Mon);
        const QStringList before = snapshot(main.db);

        main.w->SSC_Delete->click();

        QCOMPARE(snapshot(main.db), before);
        QCOMPARE(items(main.w->List_Mon), subjects);
        // Not even the question may appear, as it would ask about a subject that is not the
        // current one.
        QCOMPARE(messages.count(), 0);
    }

    void noNodeSelectedAsksNothing()
    {
        MessageScript messages;
        MainWindow main;
        const QStringList before = snapshot(main.db);
        AppState.SelectedLevel = 0;
        // Called directly, so that the function's own handling of level 0 is tested whatever state
        // the button is in.
        DeleteSelectedNode(*main.w);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(snapshot(main.db), before);
    }
};

// Supplies main() and runs the slots. The moc file has to be included here because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestCascadeDelete)
#include "tst_cascadedelete.moc"
