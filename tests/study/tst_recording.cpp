/*
 * Runs RecordResult as a finished test run would and checks the results text it leaves in Ket_qua
 * of Diem_mon_hoc. The input goes through the global AppState: finishRun sets the student, the
 * subject, the frame's three numbers, the score and the coefficient, then calls RecordResult. One
 * result reads coefficient_score_times taken, and the results stand in the stored order of the
 * subject's frames with a blank between them. The last two tests have another holder keep the
 * database's write turn, to see the wait and the time limit.
 */
#include "AppState.h"
#include "ErrorTrap.h"
#include "RecordCursor.h"
#include "ResultRecording.h"
#include "TestSupport.h"
#include "WaitNotice.h"
#include "WriteTurn.h"

#include <QLabel>
#include <QThread>

#include <QtTest>

// Recording a finished run into the student's results text.
class TestRecording : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void record_data();
    void record();
    void refusalCreatesNoRow();
    void otherStudentsAndSubjectsUntouched();
    void frameNotFound();
    void failedWriteLeavesTextAsItWas();
    void aWaitForTheTurnIsShown();
    void aTurnThatNeverComesIsTold();

private:
    void addFrames();
    QVariant stored(int student = 7, int subject = 1);
    void finishRun(int frame, int score, float coefficient);

    TempDatabase *m_db = nullptr;
};

namespace {

const QString retakeText = QStringLiteral("Bạn đang thi lại\nKết quả trước bị huỷ bỏ, kết quả mới được ghi lại\n"
                                          "Số lần thi được của liều này được ghi lại  !");
// Expected when no result is stored yet and the frame is not the first; the next text is for a
// student who has results but goes past the next frame in order.
const QString notFromStart = QStringLiteral("Bạn đã không học tuần tự kết quả này không được ghi nhận  !");
const QString skipped = QStringLiteral("Bạn học không đúng trình tự kết quả này không được ghi nhận  !");

} // namespace

void TestRecording::init()
{
    // Qt Test calls init and cleanup around each data row too, so a row of record() starts without
    // the results of the row before.
    m_db = new TempDatabase;
    addFrames();
}

void TestRecording::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// Subject 1 in stored order: frames (1,1,1), (1,1,2), (2,3,1), then (1,1,3)
// added later to the first section; subject 2 has one frame.
void TestRecording::addFrames()
{
    // The first number is the subject, the other three name the frame. The insert order gives the
    // places 1 to 4 that finishRun counts by, so its list must be changed together with this one.
    for (const QList<int> &f : QList<QList<int>>{{1, 1, 1, 1}, {1, 1, 1, 2}, {1, 2, 3, 1}, {2, 5, 0, 1}, {1, 1, 1, 3}})
        m_db->insert(QStringLiteral("Noi_dung"), {f[0], f[1], f[2], f[3], QStringLiteral("Liều")});
}

QVariant TestRecording::stored(int student, int subject)
{
    // A null value here stands for no stored result, which aTurnThatNeverComesIsTold relies on.
    return m_db->scalar(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_hoc_sinh=? AND Ma_mon=?"),
                        {student, subject});
}

// The frames of subject 1 by their place: 1 (1,1,1), 2 (1,1,2), 3 (2,3,1), 4 (1,1,3).
void TestRecording::finishRun(int frame, int score, float coefficient)
{
    // Places count from 1, hence the frame - 1 below; there is no range check, so callers must
    // pass 1 to 4.
    static const QList<QList<int>> frames = {{1, 1, 1}, {1, 1, 2}, {2, 3, 1}, {1, 1, 3}};
    // The same student and subject as the defaults of stored(), so a test can read back without
    // naming them.
    AppState.Ma_hoc_sinh = 7;
    AppState.Ma_mon = 1;
    AppState.Ma_chuong_bai = qint16(frames[frame - 1][0]);
    AppState.Ma_muc = qint16(frames[frame - 1][1]);
    AppState.Ma_lieu = qint16(frames[frame - 1][2]);
    AppState.RunScore = qint16(score);
    AppState.TestCoefficient = coefficient;
    RecordResult();
}

void TestRecording::record_data()
{
    QTest::addColumn<QString>("before"); // "" = no row yet
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("score");
    QTest::addColumn<float>("coefficient");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message"); // "" = none
    QTest::newRow("first result") << "" << 1 << 7 << 2.0f << "2_7_1" << "";
    QTest::newRow("next frame") << "2_7_1" << 2 << 10 << 1.5f << "2_7_1 1.5_10_1" << "";
    QTest::newRow("frame of another chapter") << "2_7_1 1.5_10_1" << 3 << 4 << 1.0f << "2_7_1 1.5_10_1 1_4_1" << "";
    // A coefficient below 1 is written without its leading zero: 0.5 becomes ".5".
    QTest::newRow("frame added later counts last") << "2_7_1 1.5_10_1 1_4_1" << 4 << 3 << 0.5f
                                                   << "2_7_1 1.5_10_1 1_4_1 .5_3_1" << "";
    QTest::newRow("retake") << "2_7_1 1.5_10_1" << 1 << 9 << 2.0f << "2_9_2 1.5_10_1" << retakeText;
    // The last number is counted up as a number, not as one digit: 9 becomes 10, and in the next
    // row 99 becomes 100. The new score replaces the old one even when it is lower, here 8 for 10.
    QTest::newRow("retake tenth") << "2_7_1 1.5_10_9" << 2 << 8 << 1.5f << "2_7_1 1.5_8_10" << retakeText;
    QTest::newRow("retake hundredth") << "2_7_1 1.5_10_99" << 2 << 8 << 2.25f << "2_7_1 2.25_8_100" << retakeText;
    // Two results are stored, so place 3 is next; place 4 is refused and the text stays as it was.
    QTest::newRow("skipped frame") << "2_7_1 1.5_10_1" << 4 << 8 << 1.0f << "2_7_1 1.5_10_1" << skipped;
}

void TestRecording::record()
{
    QFETCH(QString, before);
    QFETCH(int, frame);
    QFETCH(int, score);
    QFETCH(float, coefficient);
    QFETCH(QString, after);
    QFETCH(QString, message);
    // An empty "before" inserts no row at all, so that the first result has to create it.
    if (!before.isEmpty())
        m_db->insert(QStringLiteral("Diem_mon_hoc"), {7, 1, QVariant(), before});
    MessageScript messages;
    finishRun(frame, score, coefficient);
    QCOMPARE(stored().toString(), after);
    // One row in either case: the first result creates it, and later ones change that same row.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 1);
    if (message.isEmpty()) {
        QCOMPARE(messages.count(), 0);
    } else {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thông báo"));
        QCOMPARE(messages.last().text, message);
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
    }
}

void TestRecording::refusalCreatesNoRow()
{
    MessageScript messages;
    finishRun(3, 5, 1.0f);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().text, notFromStart);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 0);
    // Refused for frame 4 with results for 1-2; frame 3 then appends.
    m_db->insert(QStringLiteral("Diem_mon_hoc"), {7, 1, QVariant(), QStringLiteral("2_7_1 1.5_10_1")});
    finishRun(4, 5, 1.0f);
    QCOMPARE(messages.last().text, skipped);
    finishRun(3, 5, 1.0f);
    QCOMPARE(stored().toString(), QStringLiteral("2_7_1 1.5_10_1 1_5_1"));
}

void TestRecording::otherStudentsAndSubjectsUntouched()
{
    // One row shares only the subject with the recording, the other only the student, so a write
    // that matched on one of the two codes alone would change one of them.
    m_db->insert(QStringLiteral("Diem_mon_hoc"), {8, 1, QVariant(), QStringLiteral("1_1_1")});
    m_db->insert(QStringLiteral("Diem_mon_hoc"), {7, 2, QVariant(), QStringLiteral("3_3_3")});
    MessageScript messages;
    finishRun(1, 6, 2.0f);
    QCOMPARE(stored().toString(), QStringLiteral("2_6_1"));
    QCOMPARE(stored(8, 1).toString(), QStringLiteral("1_1_1"));
    QCOMPARE(stored(7, 2).toString(), QStringLiteral("3_3_3"));
    QCOMPARE(messages.count(), 0);
}

void TestRecording::frameNotFound()
{
    m_db->insert(QStringLiteral("Diem_mon_hoc"), {7, 1, QVariant(), QStringLiteral("2_7_1")});
    MessageScript messages;
    AppState.Ma_hoc_sinh = 7;
    AppState.Ma_mon = 1;
    // No frame of addFrames has these numbers, and finishRun can't name such a frame, so AppState
    // is filled by hand.
    AppState.Ma_chuong_bai = 9;
    AppState.Ma_muc = 9;
    AppState.Ma_lieu = 9;
    RecordCursor Data1;
    // 0 means not found, as places count from 1. FrameOrdinal shows the error itself, and
    // RecordResult below adds just one more message and stops before writing.
    QCOMPARE(FrameOrdinal(Data1), 0);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
    RecordResult();
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
    QCOMPARE(stored().toString(), QStringLiteral("2_7_1"));
}

void TestRecording::failedWriteLeavesTextAsItWas()
{
    m_db->insert(QStringLiteral("Diem_mon_hoc"), {7, 1, QVariant(), QStringLiteral("2_7_1")});
    // The row exists already, so recording frame 2 has to go through the UPDATE that is refused
    // here.
    m_db->refuseWrites(QStringLiteral("UPDATE"), QStringLiteral("Diem_mon_hoc"), QStringLiteral("disk full"));
    MessageScript messages;
    finishRun(2, 5, 1.0f);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
    QCOMPARE(stored().toString(), QStringLiteral("2_7_1"));
    // A retake that fails is not announced as recorded.
    finishRun(1, 5, 1.0f);
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
}

// Another program keeps the file's write turn for 1.3 s: the student's window
// says the recording waits ("đang chờ") after a second, the line goes once
// it is stored, and nothing else is said.
void TestRecording::aWaitForTheTurnIsShown()
{
    if (TestOnServer())
        QSKIP("a server's writers queue inside the server");
    QWidget study;
    study.resize(480, 320);
    study.show();
    study.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&study));
    OtherProgramTurn other(m_db->path());
    QVERIFY(other.held());
    QString seen;
    // The line is read inside the callback because it is hidden again by the time finishRun
    // returns. The callback holds references to locals of this test, so it is taken out again
    // below, before the first check that could leave the function.
    WriteTurn::setWaitNotice([&](bool waiting) {
        WaitNotice::show(waiting);
        const auto *line = study.findChild<QLabel *>(QStringLiteral("lblDangCho"));
        if (waiting && line && line->isVisible())
            seen = line->text();
    });
    // finishRun blocks this thread while it waits, so the turn has to be given back from another
    // one.
    QThread *giver = QThread::create([&] {
        QThread::msleep(1300);
        other.release();
    });
    giver->start();
    MessageScript messages;
    finishRun(1, 6, 2.0f);
    // A QThread must have finished before it is deleted.
    giver->wait();
    delete giver;
    WriteTurn::setWaitNotice({});
    QCOMPARE(seen, QStringLiteral("Cơ sở dữ liệu bận, đang chờ lượt ghi…"));
    QVERIFY(study.findChild<QLabel *>(QStringLiteral("lblDangCho"))->isHidden());
    QCOMPARE(stored().toString(), QStringLiteral("2_6_1"));
    QCOMPARE(messages.count(), 0);
}

// A turn another program never gives back within the time limit: the student
// is told the recording was not made, and nothing is stored.
void TestRecording::aTurnThatNeverComesIsTold()
{
    if (TestOnServer())
        QSKIP("a server's writers queue inside the server");
    OtherProgramTurn other(m_db->path());
    QVERIFY(other.held());
    // The limit outlives this test, so it is put back before the first check: a failing QCOMPARE
    // returns at once and would leave 1200 ms to later tests.
    const int limit = WriteTurn::timeoutMs();
    WriteTurn::setTimeoutMs(1200);
    MessageScript messages;
    finishRun(1, 6, 2.0f);
    WriteTurn::setTimeoutMs(limit);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
    QCOMPARE(messages.last().text,
             ErrorBoxText(QStringLiteral("Cơ sở dữ liệu đang bị chương trình khác khoá; hãy thử lại sau")));
    QVERIFY(stored().isNull());
}

QTEST_MAIN(TestRecording)
#include "tst_recording.moc"
