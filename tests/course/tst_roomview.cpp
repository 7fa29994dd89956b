/*
 * Follows students' result texts from the stored file to the cells a teacher reads. RoomStudents
 * gives each student's text, a RoomWatch compares one reading with the reading before and gives
 * rows, and RoomCells turns a row into words. The watch is handed its times, so ten minutes pass
 * in the tests without waiting. The reading and the tool work on a file filled by plantRoom, while
 * the rules between them get values made by hand.
 */
#include "Database.h"
#include "DatabaseFile.h"
#include "RecordCursor.h"
#include "RoomView.h"
#include "Tcvn3.h"
#include "ToolRun.h"

#include <QtTest>

// The room view's rules (which result is the last, who is marked), its read of
// a class, and dayhoc-tool room printing the same table.
namespace {

// A whole hour, so that expected times can be read off: 75 seconds later is 08:01:15.
const QDateTime started(QDate(2027, 1, 4), QTime(8, 0, 0));

RoomStudent student(qint32 code, const QString &text)
{
    return {code, QStringLiteral("Học sinh %1").arg(code), text};
}

// A subject "Tin học" of three frames, class 10A1 of three students (one not
// started, one retaking the second frame) and one student of 10A2.
void plantRoom(DatabaseFile &file)
{
    // Names with Vietnamese letters go in through Tcvn3::toStored, and the reading has to give
    // them back as Unicode. Class names are plain ASCII and are bound as they are.
    file.exec(QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon) VALUES (3, ?)"), {Tcvn3::toStored(QStringLiteral("Tin học"))});
    file.exec(QStringLiteral("INSERT INTO Chuong_bai (Ma_mon, Ma_chuong_bai, Ten_chuong_bai) VALUES (3, 1, 'C')"));
    file.exec(QStringLiteral("INSERT INTO Muc (Ma_mon, Ma_chuong_bai, Ma_muc, Ten_muc) VALUES (3, 1, 1, 'M')"));
    const QStringList frames{QStringLiteral("Bộ nhớ"), QStringLiteral("Ổ đĩa"), QStringLiteral("Kiểm tra")};
    // Frames are numbered from 1, the list from 0, hence f - 1.
    for (int f = 1; f <= 3; ++f)
        file.exec(QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Ten_lieu) VALUES (3, 1, 1, ?, ?)"),
                  {f, Tcvn3::toStored(frames[f - 1])});
    // Stored neither by code nor by name, so that the order 12, 10, 11 expected below can come
    // only from the order of storing.
    const QList<std::tuple<int, QString, QString>> students{{12, QStringLiteral("Lê Văn Bình"), QStringLiteral("10A1")},
                                                             {10, QStringLiteral("Trần Thị An"), QStringLiteral("10A1")},
                                                             {11, QStringLiteral("Phạm Cường"), QStringLiteral("10A1")},
                                                             {20, QStringLiteral("Ngô Dũng"), QStringLiteral("10A2")}};
    for (const auto &[code, name, className] : students)
        file.exec(QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (?, ?, ?)"),
                  {code, Tcvn3::toStored(name), className});
    // An entry is frame_score_attempts: 2_3_5 below is frame 2, 3 points, fifth attempt. Student
    // 10 gets no row here and must still appear in the class.
    file.exec(QStringLiteral("INSERT INTO Diem_mon_hoc (Ma_hoc_sinh, Ma_mon, Ket_qua) VALUES (12, 3, '1_7_1')"));
    file.exec(QStringLiteral("INSERT INTO Diem_mon_hoc (Ma_hoc_sinh, Ma_mon, Ket_qua) VALUES (11, 3, '1_8_1 2_3_5')"));
    // A result in the other class, which would show up if the reading let another class through.
    file.exec(QStringLiteral("INSERT INTO Diem_mon_hoc (Ma_hoc_sinh, Ma_mon, Ket_qua) VALUES (20, 3, '1_9_1')"));
}

} // namespace

class TestRoomView : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, so no connection to one row's file is
    // carried into the next.
    void cleanup() { Database::closeAll(); }

    void changedEntryIsTheLastOneAddedOrRewritten_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The place of the changed entry in the new text, counted from 1; 0 means there is no new
        // result.
        QTest::addColumn<int>("entry");
        QTest::newRow("first result") << "" << "1_7_1" << 1;
        QTest::newRow("next frame") << "1_7_1" << "1_7_1 2_5_1" << 2;
        // Entry 1 went from 1_7_1 to 1_9_2, so it is the answer although entry 2 stands after it.
        QTest::newRow("retake of an earlier frame") << "1_7_1 2_5_1" << "1_9_2 2_5_1" << 1;
        QTest::newRow("retake of the last frame") << "1_7_1 2_5_1" << "1_7_1 2_6_2" << 2;
        QTest::newRow("the same") << "1_7_1" << "1_7_1" << 0;
        // A shorter text brings no new result, so it gives 0 and not the entry now at the end.
        QTest::newRow("entries taken away") << "1_7_1 2_5_1" << "1_7_1" << 0;
    }

    void changedEntryIsTheLastOneAddedOrRewritten()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, entry);
        QCOMPARE(ChangedEntry(before, after), entry);
    }

    // The frame a student is on, the last result seen, and the marks as the time goes.
    void watchMarksRetakesAndTenMinutesStill()
    {
        RoomWatch watch(started);
        // Student 1 has done two of three frames, student 2 none, student 3 is at the fourth
        // attempt of frame 2, and student 4 has done all three.
        std::vector<RoomStudent> room{student(1, QStringLiteral("1_7_1 2_5_1")), student(2, {}),
                                      student(3, QStringLiteral("1_8_1 2_3_4")), student(4, QStringLiteral("1_8_1 2_3_1 1_9_1"))};
        std::vector<RoomRow> rows = watch.rows(room, 3, started);
        QCOMPARE(rows.size(), size_t(4));
        // The frame a student is on follows the number of entries: two done gives 3, none gives 1,
        // and all three done gives 0.
        QCOMPARE(rows[0].frame, 3);
        QCOMPARE(rows[0].lastFrame, 2);
        QCOMPARE(rows[0].lastScore, 5);
        QVERIFY(!rows[0].lastWhen.isValid()); // recorded before the watch began
        QCOMPARE(rows[1].frame, 1);
        QCOMPARE(rows[1].lastFrame, 0);
        QVERIFY(rows[2].retaking); // four attempts: retaken three times
        QCOMPARE(rows[3].frame, 0);
        for (const RoomRow &row : rows)
            QVERIFY(!row.idle);

        // Nine minutes on: nobody idle yet; ten: everyone not finished.
        rows = watch.rows(room, 3, started.addSecs(9 * 60 + 59));
        // The limit is inclusive: 599 seconds are not idle, 600 are. With no change seen yet, the
        // time runs from the start of the watch.
        QVERIFY(!rows[0].idle && !rows[1].idle);
        rows = watch.rows(room, 3, started.addSecs(10 * 60));
        QVERIFY(rows[0].idle && rows[1].idle && rows[2].idle);
        QVERIFY(!rows[3].idle); // finished the subject

        // A retake of frame 1 at 8:11: the last result is frame 1's, at that time.
        const QDateTime retake = started.addSecs(11 * 60);
        room[0].resultsText = QStringLiteral("1_9_2 2_5_1");
        // Two changes between readings: frame 2 goes to a fifth attempt and frame 3 is new. The
        // later entry, 3, is the one shown.
        room[2].resultsText = QStringLiteral("1_8_1 2_6_5 3_4_1");
        rows = watch.rows(room, 3, retake);
        QCOMPARE(rows[0].lastFrame, 1);
        QCOMPARE(rows[0].lastScore, 9);
        QCOMPARE(rows[0].lastAttempts, 2);
        // The texts hold no times, so the time of a result is that of the reading in which it was
        // first seen.
        QCOMPARE(rows[0].lastWhen, retake);
        QVERIFY(!rows[0].idle);
        // A retake adds no entry, so the student is still on frame 3.
        QCOMPARE(rows[0].frame, 3);
        // Moving on to frame 3 lifts the retake mark.
        QCOMPARE(rows[2].lastFrame, 3);
        QVERIFY(!rows[2].retaking);
        // Student 2's text has not changed since 8:00, so that mark stays while student 1's is
        // lifted.
        QVERIFY(rows[1].idle);
        rows = watch.rows(room, 3, retake.addSecs(10 * 60));
        // The ten minutes run anew from the retake at 8:11 and end at 8:21.
        QVERIFY(rows[0].idle);
    }

    void cellsSayWhatTheTeacherSees()
    {
        const QStringList frames{QStringLiteral("Bộ nhớ"), QStringLiteral("Ổ đĩa"), QStringLiteral("Kiểm tra")};
        RoomRow row;
        row.code = 11;
        row.name = QStringLiteral("Phạm Cường");
        row.frame = 3;
        row.lastFrame = 2;
        row.lastScore = 3;
        row.lastAttempts = 5;
        row.lastWhen = started.addSecs(75);
        row.retaking = true;
        row.idle = true;
        // Five attempts are four retakes: the result cell says 5 and the mark says 4. Two marks
        // share the last cell, parted by a semicolon.
        QCOMPARE(RoomCells(row, frames),
                 (QStringList{"11", "Phạm Cường", "3. Kiểm tra", "2. Ổ đĩa: 3 điểm, lần 5", "08:01:15",
                              "làm lại liều 2 đã 4 lần; 10 phút chưa có kết quả mới"}));
        // A row left at its defaults has frame 0, which reads as finished, and its missing result,
        // time and marks give empty cells.
        RoomRow none;
        none.code = 2;
        none.name = QStringLiteral("B");
        QCOMPARE(RoomCells(none, frames), (QStringList{"2", "B", "đã học hết các liều", "", "", ""}));
        QCOMPARE(RoomHeadings(), (QStringList{"Mã", "Học sinh", "Liều đang học", "Kết quả cuối", "Lúc", "Cần chú ý"}));
    }

    void classIsReadWithEveryStudent()
    {
        DatabaseFile file;
        plantRoom(file);
        RecordCursor cursor;
        const std::vector<RoomStudent> room = RoomStudents(cursor, file.path(), 3, QStringLiteral("10A1"));
        QCOMPARE(room.size(), size_t(3));
        QCOMPARE(room[0].code, 12);
        QCOMPARE(room[0].name, QStringLiteral("Lê Văn Bình"));
        QCOMPARE(room[0].resultsText, QStringLiteral("1_7_1"));
        QCOMPARE(room[1].code, 10);
        // A student without a result row comes with an empty text and is not dropped.
        QCOMPARE(room[1].resultsText, QString());
        QCOMPARE(room[2].resultsText, QStringLiteral("1_8_1 2_3_5"));
        QCOMPARE(RoomFrameNames(cursor, file.path(), 3),
                 (QStringList{QStringLiteral("Bộ nhớ"), QStringLiteral("Ổ đĩa"), QStringLiteral("Kiểm tra")}));
    }

    void theToolPrintsTheSameTable_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // One reading has nothing to compare with, so the time column is empty and nobody is idle.
        // The retake mark needs no earlier reading: it comes from the stored attempts, 5 - 1 = 4.
        const QString table = QStringLiteral("Mã\tHọc sinh\tLiều đang học\tKết quả cuối\tLúc\tCần chú ý\n"
                                             "12\tLê Văn Bình\t2. Ổ đĩa\t1. Bộ nhớ: 7 điểm, lần 1\t\t\n"
                                             "10\tTrần Thị An\t1. Bộ nhớ\t\t\t\n"
                                             "11\tPhạm Cường\t3. Kiểm tra\t2. Ổ đĩa: 3 điểm, lần 5\t\tlàm lại liều 2 đã 4 lần\n");
        QTest::newRow("the class") << "10A1" << 0 << table << "";
        QTest::newRow("in other letters") << "10a1" << 0 << table << "";
        // A class that is not found gives exit code 1 and leaves the output empty; a wrong command
        // line gives 2, as tested below.
        QTest::newRow("no such class") << "10Z" << 1 << "" << "dayhoc-tool: Không có lớp 10Z !\n";
    }

    void theToolPrintsTheSameTable()
    {
        QFETCH(QString, className);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        DatabaseFile file;
        plantRoom(file);
        Database::closeAll();
        const ToolRun run = RunTool({QStringLiteral("room"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                                     QStringLiteral("--class"), className, QStringLiteral("--database"), file.path()});
        // Compared first, so that when the tool fails the report shows its own message rather than
        // a missing table.
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.code, exitCode);
    }

    void theToolRefusesWordsItDoesNotKnow()
    {
        const ToolRun run = RunTool({QStringLiteral("room"), QStringLiteral("--subject"), QStringLiteral("Tin học"),
                                     QStringLiteral("--lop"), QStringLiteral("10A1")});
        QCOMPARE(run.code, 2);
        QVERIFY(run.err.startsWith(QLatin1String("usage: dayhoc-tool room")));
    }
};

QTEST_GUILESS_MAIN(TestRoomView)
#include "tst_roomview.moc"
