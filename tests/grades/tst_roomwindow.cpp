/*
 * Opens the room window from the grade table on a demo database and checks that it follows results
 * written behind its back. The expected students, frames and names are read first through the
 * query helpers, so the grid is compared with the database and not with fixed names. The steps on
 * the room window run inside a ModalScript, set up before the click that opens it. The new results
 * go straight to the store, and the test asks the window for no refresh, so the change has to
 * reach the grid by the window's own watching.
 */
#include "AppState.h"
#include "BangDiem.h"
#include "Database.h"
#include "FrameOrder.h"
#include "Frm_PhongMay.h"
#include "GradeTableQueries.h"
#include "RegisterGradesWindows.h"
#include "ResultWrite.h"
#include "RoomView.h"
#include "Store.h"
#include "TestSupport.h"
#include "Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// "Phòng máy" opened from the grade table on the demo class: every student of
// the class with the frame they are on, and a result recorded by another
// computer shown within two seconds (the file's data version, or the server's
// announcement).
class TestRoomWindow : public QObject {
    Q_OBJECT

    static QStringList rowOf(const QTableWidget *grid, int row)
    {
        QStringList cells;
        // A cell without an item reads as an empty text, so the list keeps one entry per column
        // and value(4) means the same column in every row.
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
        return cells;
    }

private slots:
    void aRecordingShowsWithinTwoSeconds()
    {
        TempDatabase db;
        db.fillWithDemo();
        RegisterGradesWindows();
        RecordCursor cursor;
        const qint16 subject = *SubjectCode(cursor, AppState.DatabaseName, QStringLiteral("Tin học cơ sở"));
        const QList<FrameOrder::Frame> frames = FrameOrder::SubjectFrames(cursor, AppState.DatabaseName, subject);
        const QStringList names = RoomFrameNames(cursor, AppState.DatabaseName, subject);
        const std::vector<RoomStudent> room = RoomStudents(cursor, AppState.DatabaseName, subject, QStringLiteral("10A1"));
        QCOMPARE(room.size(), size_t(10));
        cursor.close();

        auto *table = qobject_cast<BangDiem *>(Windows::touch(QStringLiteral("BangDiem")));
        table->show();
        // The room button is disabled until a subject and a class have been listed with Command1.
        QVERIFY(!table->Command6->isEnabled());
        table->Combo1->setEditText(QStringLiteral("Tin học cơ sở"));
        table->Combo2->setEditText(QStringLiteral("10A1"));
        table->Command1->click();
        QVERIFY(table->Command6->isEnabled());
        QCOMPARE(table->Command6->text(), QStringLiteral("Phòng máy"));

        Frm_PhongMay *view = nullptr;
        ModalScript script([&](QWidget *w) {
            view = qobject_cast<Frm_PhongMay *>(w);
            // Any other window leaves view null, which the check after the click reports.
            if (!view)
                return;
            QCOMPARE(view->windowTitle(), QStringLiteral("Phòng máy"));
            QCOMPARE(view->Grid->rowCount(), 10);
            QCOMPARE(view->Grid->horizontalHeaderItem(2)->text(), QStringLiteral("Liều đang học"));
            // The demo class has taken every frame: nobody is on one, none stuck.
            const QStringList first = rowOf(view->Grid, 0);
            // The grid keeps the order of RoomStudents, so row n is compared with room[n]
            // throughout.
            QCOMPARE(first.value(0), QString::number(room[0].code));
            QCOMPARE(first.value(1), room[0].name);
            QCOMPARE(first.value(2), QStringLiteral("đã học hết các liều"));
            QCOMPARE(first.value(4), QString());
            QVERIFY2(view->Label1->text().startsWith(QStringLiteral("Môn: Tin học cơ sở    Lớp: 10A1    Số học sinh: 10")),
                     qPrintable(view->Label1->text()));

            // Another computer records the third student's retake of frame 3.
            const qint32 student = room[2].code;
            // The attempts are counted before the write, since the write adds one: with 1 before,
            // the cell must read "lần 2".
            const int before = ResultsText::Attempts(ResultsText::Entries(room[2].resultsText).value(2));
            WriteFrameResult(Store::of(AppState.DatabaseName), student, frames[2], 1, 4);
            const QString expected = QStringLiteral("3. %1: 4 điểm, lần %2").arg(names[2]).arg(before + 1);
            // The waiting comparison runs the event loop, which the window needs in order to
            // notice the write.
            QTRY_COMPARE_WITH_TIMEOUT(rowOf(view->Grid, 2).value(3), expected, 2000);
            QVERIFY(!rowOf(view->Grid, 2).value(4).isEmpty()); // when it came
            QCOMPARE(rowOf(view->Grid, 1).value(4), QString()); // the others unchanged
            QVERIFY(view->Label2->text().startsWith(QStringLiteral("Đọc lúc ")));

            // Retaken three times and more: the student is marked.
            WriteFrameResult(Store::of(AppState.DatabaseName), student, frames[2], 1, 2);
            WriteFrameResult(Store::of(AppState.DatabaseName), student, frames[2], 1, 3);
            // With the write above, these make three attempts more than before, so the mark is due
            // whatever the demo data held.
            QTRY_VERIFY_WITH_TIMEOUT(rowOf(view->Grid, 2).value(5).startsWith(QStringLiteral("làm lại liều 3 đã")), 2000);
            QVERIFY(view->Grid->item(2, 1)->font().bold());
            QVERIFY(!view->Grid->item(1, 1)->font().bold());
            view->close();
        });
        table->Command6->click();
        QVERIFY(view);
        // The windows close before the database they read, and both while the temporary file still
        // exists, as db is destroyed on return.
        Windows::closeAll();
        Database::closeAll();
        AppState = AppStateRecord();
    }
};

QTEST_MAIN(TestRoomWindow)
#include "tst_roomwindow.moc"
