/*
 * Drives whole test runs through the real study windows and checks what the student sees, the
 * running score and the stored result. A test function first inserts question rows into a fresh
 * temporary database, then calls Start on a TestRun, finds the window on show through Windows and
 * works it by clicks, drags or keys. Confirming one test brings up the next, so the window has to
 * be looked up again after a confirmation. MessageScript records the messages and supplies the
 * answers to them, while AppState holds the score and matching state that the assertions read.
 * Rows must be in place before Start, and windows are closed before the database goes.
 */
#include "StudyFixture.h"

#include "AppError.h"
#include "Frm_ChonDung1n.h"
#include "Frm_Ghep34.h"
#include "Frm_Ghep45.h"
#include "ImageView.h"
#include "Numbers.h"
#include "Twips.h"
#include "RegisterStudyWindows.h"
#include "TestRun.h"
#include "Windows.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace StudyFixture;
using Steps = QList<QPair<int, int>>;

namespace {

const QString scoreTitle = QStringLiteral("Kết quả tự kiểm tra");
// Compared exactly, so the line break and the three spaces after it are part of the expected text.
const QString wrongText = QStringLiteral("Bạn đã trả lời sai câu này\n   Chọn OK để tiếp tục");

bool anyTestWindow()
{
    return Windows::find(QStringLiteral("Frm_ChonDung1n")) || Windows::find(QStringLiteral("Frm_Ghep34"))
           || Windows::find(QStringLiteral("Frm_Ghep45"));
}

// Answers the choose test on show and confirms it. A failed QVERIFY here returns from this helper
// only; the calling test records the failure but carries on with its next line.
void answer(const QString &number)
{
    auto *w = Windows::find<Frm_ChonDung1n>();
    QVERIFY(w);
    QTest::keyClicks(w->MEB_CauDung, number);
    w->Command1->click();
}

// Places stored phrase `phrase` on slot `slot`.
void match(MatchTestWindow *w, int phrase, int slot)
{
    // The boxes show the stored phrases in a shuffled order, so the box index has to be looked up
    // with boxShowing and can't be taken from the phrase number.
    place(w->phraseBoxes[boxShowing(w, phrase)], w->slotFrames[slot]);
}

// Stored phrase j belongs to picture j, so pairing equal indexes is the fully right answer. There
// is one phrase more than there are pictures, and that spare one stays where it is.
void matchAllRight(MatchTestWindow *w)
{
    for (int j = 0; j < w->state().pictures; ++j)
        match(w, j, j);
}

} // namespace

// A run through the frame's tests: order, counters, scoring, the end.
class TestTestRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runOrderAndCounters();
    void onlyMatch45Tests();
    void noTestsInUse();
    void restartMidRun();
    void chooseAnswers();
    void halfPointsRoundToEven();
    void matchScoring_data();
    void matchScoring();
    void incompleteMatchAsksNothing();
    void dragWithoutClickBooksPreviousBox();
    void secondMatchStartsCleared();
    void enlargeRules();
    void enlargeQuestionAndPicture();
    void keyboardOnlyMatching();
    void missingPicture_data();
    void missingPicture();
    void nullPhraseStopsRun();
    void nullCoefficientShowsNoTest();

private:
    // Both are created anew in init and deleted in cleanup, so no rows, messages or scripted
    // answers carry over from one test or data row to the next.
    TempDatabase *m_db = nullptr;
    MessageScript *m_messages = nullptr;
};

void TestTestRun::initTestCase()
{
    RegisterStudyWindows();
}

void TestTestRun::init()
{
    m_db = new TempDatabase;
    makeFrame(*m_db);
    m_messages = new MessageScript;
}

void TestTestRun::cleanup()
{
    // The windows go first, while the message script and the database they may still use exist.
    // QtTest calls cleanup after a failed test too, so a window left open by a failure doesn't
    // reach the next test.
    Windows::closeAll();
    delete m_messages;
    delete m_db;
}

// Mixes tests in use with tests out of use (the false argument). Only the three in use are shown
// and numbered: two choose tests, then the 3-4 match. The score is 5 for the right first answer, 0
// for the wrong second one and 10 + 20 + 30 for the match, which makes 65.
void TestTestRun::runOrderAndCounters()
{
    addChoose(*m_db, QStringLiteral("Cau mot"), 2, 5);
    addChoose(*m_db, QStringLiteral("Khong dung"), 1, 50, false);
    addChoose(*m_db, QStringLiteral("Cau hai"), 3, 7);
    add34(*m_db, {1, 2, 3}, false);
    add34(*m_db, {10, 20, 30});
    add45(*m_db, {1, 1, 1, 1}, false);
    TestRun run;
    run.Start();

    auto *choose = Windows::find<Frm_ChonDung1n>();
    QVERIFY(choose);
    QCOMPARE(choose->windowTitle(), QStringLiteral("Kiểm tra chọn đúng 1 - n"));
    QCOMPARE(choose->Text_TTD->text(), QStringLiteral("1"));
    QCOMPARE(choose->RTB_CauHoi->text(), QStringLiteral("Cau mot"));
    answer(QStringLiteral("2"));
    // A right answer brings just the confirmation. A wrong one brings the confirmation and then
    // wrongText, which is why the next answer is checked through the last message.
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().text, QStringLiteral("Bạn có chắc chắn chọn câu 2  không  ?"));
    QCOMPARE(m_messages->last().buttons, Messages::Buttons::YesNo);
    QCOMPARE(AppState.RunScore, qint16(5));

    choose = Windows::find<Frm_ChonDung1n>();
    QCOMPARE(choose->Text_TTD->text(), QStringLiteral("2"));
    QCOMPARE(choose->RTB_CauHoi->text(), QStringLiteral("Cau hai"));
    QVERIFY(choose->MEB_CauDung->text().isEmpty());
    answer(QStringLiteral("1"));
    QCOMPARE(m_messages->last().text, wrongText);
    QCOMPARE(AppState.RunScore, qint16(5));

    QVERIFY(!Windows::find(QStringLiteral("Frm_ChonDung1n")));
    auto *matching = Windows::find<Frm_Ghep34>();
    QVERIFY(matching);
    // The number counts across both kinds of test and skips those out of use: the match is the
    // third test shown although it is the fifth row added.
    QCOMPARE(matching->windowTitle(), QStringLiteral("Bạn đang thi đề : 3"));
    QVERIFY(matching->pictureViews[0]->hasPicture());
    matchAllRight(matching);
    const int before = m_messages->count();
    matching->Command1->click();
    // Two messages come from one click: the confirmation, then the score, as this was the last
    // test of the run.
    QCOMPARE(m_messages->count(), before + 2);
    QCOMPARE(m_messages->shown[before].text, QStringLiteral("Bạn có chắc chắn ghép như vậy không  ?"));
    QCOMPARE(m_messages->last().title, scoreTitle);
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   65"));
    QVERIFY(!anyTestWindow());
    QCOMPARE(results(*m_db), QStringLiteral("2_65_1"));
}

void TestTestRun::onlyMatch45Tests()
{
    // With no choose or 3-4 rows the run opens straight on the 4-5 window as test 1. All pairs
    // right give 1 + 2 + 3 + 4 = 10.
    add45(*m_db, {1, 2, 3, 4});
    TestRun run;
    run.Start();
    auto *w = Windows::find<Frm_Ghep45>();
    // If the run stopped with a message instead of a window, that message becomes the failure
    // text.
    QVERIFY2(w, m_messages->count() ? qPrintable(m_messages->last().text) : "");
    QCOMPARE(w->windowTitle(), QStringLiteral("Bạn đang thi đề : 1"));
    QCOMPARE(w->phraseBoxes.size(), 5);
    matchAllRight(w);
    w->Command1->click();
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   10"));
    QCOMPARE(results(*m_db), QStringLiteral("2_10_1"));
}

void TestTestRun::noTestsInUse()
{
    // A row exists but is out of use, so the run must treat it like an empty lesson: one notice,
    // no window and no result row.
    addChoose(*m_db, QStringLiteral("Khong dung"), 1, 5, false);
    TestRun run;
    run.Start();
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().title, QStringLiteral("Thông báo"));
    QCOMPARE(m_messages->last().text, QStringLiteral("Liều học này chưa (hoặc không) có bài kiểm tra\n"
                                                     "             bạn hãy chọn OK để tiếp tục"));
    QVERIFY(!anyTestWindow());
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 0);
}

void TestTestRun::restartMidRun()
{
    addChoose(*m_db, QStringLiteral("Cau mot"), 1, 5);
    addChoose(*m_db, QStringLiteral("Cau hai"), 1, 5);
    TestRun run;
    run.Start();
    answer(QStringLiteral("1"));
    QCOMPARE(AppState.RunScore, qint16(5));
    // Starting again on the same object drops the 5 points already earned and goes back to test 1.
    // The second pass is wrong then right, so 5 is stored; a score carried over would have given
    // 10.
    run.Start();
    QCOMPARE(AppState.RunScore, qint16(0));
    QCOMPARE(Windows::find<Frm_ChonDung1n>()->Text_TTD->text(), QStringLiteral("1"));
    answer(QStringLiteral("2"));
    answer(QStringLiteral("1"));
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   5"));
    QCOMPARE(results(*m_db), QStringLiteral("2_5_1"));
}

void TestTestRun::chooseAnswers()
{
    addChoose(*m_db, QStringLiteral("Cau mot"), 0, 3);
    TestRun run;
    run.Start();
    auto *w = Windows::find<Frm_ChonDung1n>();
    // No keeps the test with the typed answer.
    m_messages->answers = {Messages::Answer::No};
    // The box takes digits only and at most two of them: 4 is kept, x is refused, 2 is kept and 7
    // no longer fits.
    QTest::keyClicks(w->MEB_CauDung, QStringLiteral("4x27"));
    QCOMPARE(w->MEB_CauDung->text(), QStringLiteral("42"));
    w->Command1->click();
    QCOMPARE(m_messages->count(), 1);
    // Answering No leaves the same window open with its text, and nothing is scored.
    QCOMPARE(Windows::find<Frm_ChonDung1n>(), w);
    QCOMPARE(w->MEB_CauDung->text(), QStringLiteral("42"));
    // An empty answer is asked about and counts as 0.
    w->MEB_CauDung->clear();
    w->Command1->click();
    QCOMPARE(m_messages->shown[1].text, QStringLiteral("Bạn có chắc chắn chọn câu   không  ?"));
    // The stored right answer is 0, so the empty box, read as 0, earns the 3 points.
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   3"));
}

// The score is rounded to a whole number after each test, with halves going to the even neighbour:
// 0 + 2.5 becomes 2, then 2 + 2.5 = 4.5 becomes 4. Rounding just once at the end would give 5.
void TestTestRun::halfPointsRoundToEven()
{
    if (TestOnServer())
        QSKIP("a server's integer column keeps no fraction (a push refuses one)");
    addChoose(*m_db, QStringLiteral("Cau mot"), 1, 2.5);
    addChoose(*m_db, QStringLiteral("Cau hai"), 1, 2.5);
    TestRun run;
    run.Start();
    answer(QStringLiteral("1"));
    QCOMPARE(AppState.RunScore, qint16(2));
    // Typed and confirmed with Enter alone.
    auto *w = Windows::find<Frm_ChonDung1n>();
    QTest::keyClicks(w->MEB_CauDung, QStringLiteral("1"));
    QTest::keyClick(w->MEB_CauDung, Qt::Key_Return);
    QCOMPARE(AppState.RunScore, qint16(4));
}

void TestTestRun::matchScoring_data()
{
    // Each step: stored phrase -> slot, or slot -1 for the background.
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("points");
    // The pairs are worth 1, 10 and 100, so the digits of the total tell which slots counted as
    // right. 110 means slot 0 was wrong and the other two right.
    QTest::newRow("every pair right") << Steps{{0, 0}, {1, 1}, {2, 2}} << 111;
    QTest::newRow("none right") << Steps{{0, 1}, {1, 2}, {2, 0}} << 0;
    QTest::newRow("spare phrase on a slot") << Steps{{3, 0}, {1, 1}, {2, 2}} << 110;
    QTest::newRow("two on one slot, the last counts")
        << Steps{{0, 0}, {3, 0}, {1, 1}, {2, 2}} << 110;
    // Phrase 0 ends on the background, yet slot 0 keeps the 1 point from its earlier right drop.
    // Slot 2 first gets the spare phrase and then phrase 2, and its last drop decides, so the
    // total is still 111.
    QTest::newRow("right then back to the background keeps the verdict")
        << Steps{{0, 0}, {0, -1}, {3, 2}, {1, 1}, {2, 2}} << 111;
}

void TestTestRun::matchScoring()
{
    QFETCH(Steps, steps);
    QFETCH(int, points);
    add34(*m_db, {1, 10, 100});
    TestRun run;
    run.Start();
    auto *w = Windows::find<Frm_Ghep34>();
    for (const auto &[phrase, slot] : steps) {
        RichTextBox *box = w->phraseBoxes[boxShowing(w, phrase)];
        if (slot < 0) {
            // Pressing and releasing on the box itself is a click, which selects it. A drop is
            // booked for the selected box, so the click must come before the drag.
            dragTo(box, box);
            dragTo(box, w->container, QPoint(300, 20));
            QCOMPARE(box->pos(), QPoint(300, 20));
        } else {
            place(box, w->slotFrames[slot]);
            // Whatever point of the slot the drop hits, the box snaps to the slot's fixed anchor,
            // given here in twips.
            QCOMPARE(box->pos(), Twips::point(QList<int>{120, 3270, 6390}[slot], 1940));
        }
    }
    w->Command1->click();
    // The literal ends in two spaces; the third one seen before the score in the other tests comes
    // from SignedNumber.
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:  ") + Numbers::SignedNumber(points));
}

// Two of three slots filled is refused before the confirmation is asked, so the refusal is the
// only message and the same window stays open.
void TestTestRun::incompleteMatchAsksNothing()
{
    add34(*m_db, {1, 1, 1});
    TestRun run;
    run.Start();
    auto *w = Windows::find<Frm_Ghep34>();
    match(w, 0, 0);
    match(w, 1, 1);
    w->Command1->click();
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().text, QStringLiteral("Bạn chưa ghép đủ - Hãy ghép đủ  !"));
    QCOMPARE(Windows::find<Frm_Ghep34>(), w);
}

void TestTestRun::dragWithoutClickBooksPreviousBox()
{
    add34(*m_db, {1, 1, 1});
    TestRun run;
    run.Start();
    auto *w = Windows::find<Frm_Ghep34>();
    // A click on box 2 makes it the selected box.
    dragTo(w->phraseBoxes[2], w->phraseBoxes[2]);
    QCOMPARE(AppState.Match34Selected, qint16(2));
    // Dragged without a click first: box 0 moves, the placement is booked for box 2.
    dragTo(w->phraseBoxes[0], w->slotFrames[1]);
    QCOMPARE(w->phraseBoxes[0]->pos(), Twips::point(3270, 1940));
    // The move and the booking go to different boxes: box 0 sits on the slot, while box 2 counts
    // as placed and box 0 keeps 0, the value for unplaced.
    QCOMPARE(AppState.Match34Placed[2], qint16(1));
    QCOMPARE(AppState.Match34Placed[0], qint16(0));
    // The verdict follows the booked box too. Match34Order gives the stored phrase a box shows, so
    // slot 1 is right only if box 2 shows phrase 1, whatever box 0 shows.
    QCOMPARE(AppState.Match34SlotRight[1], qint16(AppState.Match34Order[2] == 1 ? 1 : 0));
    // A drop on a picture or a label changes nothing.
    const QPoint at = w->phraseBoxes[1]->pos();
    dragTo(w->phraseBoxes[1], w->pictureViews[0]);
    dragTo(w->phraseBoxes[1], w->pictureLabels[0]);
    QCOMPARE(w->phraseBoxes[1]->pos(), at);
    // Dragging box 1 didn't select it either; only a click changes the selection.
    QCOMPARE(AppState.Match34Selected, qint16(2));
}

void TestTestRun::secondMatchStartsCleared()
{
    add34(*m_db, {1, 1, 1});
    add34(*m_db, {2, 2, 2});
    TestRun run;
    run.Start();
    matchAllRight(Windows::find<Frm_Ghep34>());
    Windows::find<Frm_Ghep34>()->Command1->click();
    auto *second = Windows::find<Frm_Ghep34>();
    QCOMPARE(second->windowTitle(), QStringLiteral("Bạn đang thi đề : 2"));
    // The first test left three phrases placed, and the matching state in AppState outlives it, so
    // it has to be reset when the next test is shown.
    for (qint16 placed : AppState.Match34Placed)
        QCOMPARE(placed, qint16(0));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(second->phraseBoxes[i]->pos(),
                 Twips::point(QList<int>{150, 3240, 6360, 150}[i], QList<int>{3090, 3120, 3120, 4260}[i]));
    QCOMPARE(AppState.Match34PairPoints[0], qint16(2));
}

void TestTestRun::enlargeRules()
{
    add34(*m_db, {1, 1, 1});
    add45(*m_db, {1, 1, 1, 1});
    TestRun run;
    run.Start();
    auto *w = Windows::find<Frm_Ghep34>();
    // isVisible is true only for controls of a window that is itself shown, so the visibility
    // checks below need this call.
    w->show();
    // "Phóng 2" on an unplaced box enlarges it, a second press puts it home.
    w->enlargeButtons[1]->click();
    QCOMPARE(w->phraseBoxes[1]->geometry(), Twips::rect(100, 100, 9400, 5200));
    QVERIFY(!w->phraseBoxes[0]->isVisible());
    QVERIFY(!w->slotFrames[0]->isVisible());
    QVERIFY(w->Command1->isVisible());
    w->enlargeButtons[1]->click();
    // Home after an enlargement is 3300, 3090 twips, while secondMatchStartsCleared finds this box
    // at 3240, 3120 when a test opens. The two places are distinct, so don't share one constant
    // between them.
    QCOMPARE(w->phraseBoxes[1]->geometry(), Twips::rect(3300, 3090, 2925, 915));
    QVERIFY(w->phraseBoxes[0]->isVisible());
    // On a placed box it does nothing.
    place(w->phraseBoxes[1], w->slotFrames[0]);
    w->enlargeButtons[1]->click();
    QCOMPARE(w->phraseBoxes[1]->pos(), Twips::point(120, 1940));
    // A picture enlarged in the 3-4 window hides "Đồng ý" until restored.
    emit w->pictureViews[2]->clicked();
    QCOMPARE(w->pictureViews[2]->geometry(), Twips::rect(100, 100, 9400, 5200));
    QVERIFY(!w->Command1->isVisible());
    emit w->pictureViews[2]->clicked();
    QCOMPARE(w->pictureViews[2]->geometry(), Twips::rect(6360, 360, 2985, 1455));
    QVERIFY(w->Command1->isVisible());

    // Box 1 already lies on slot 0 from the step above. Each later drop replaces the booking, so
    // the match still ends up complete.
    matchAllRight(w);
    w->Command1->click();
    auto *w45 = Windows::find<Frm_Ghep45>();
    w45->show();
    emit w45->pictureViews[0]->clicked();
    QCOMPARE(w45->pictureViews[0]->geometry(), Twips::rect(60, 360, 9400, 5200));
    // Unlike the 3-4 window, the 4-5 window keeps its confirm button while a picture is enlarged,
    // and its enlarged places start at other corners: 60, 360 for a picture and 75, 100 for a
    // phrase.
    QVERIFY(w45->Command1->isVisible());
    QCOMPARE(w45->Command1->text(), QStringLiteral("Đồng  ý"));
    w45->enlargeButtons[4]->click();
    QCOMPARE(w45->phraseBoxes[4]->geometry(), Twips::rect(75, 100, 9400, 5200));
}

void TestTestRun::enlargeQuestionAndPicture()
{
    addChoose(*m_db, QStringLiteral("Cau mot"), 1, 1, true, QStringLiteral("C:\\p1.bmp"));
    TestRun run;
    run.Start();
    auto *w = Windows::find<Frm_ChonDung1n>();
    w->show();
    emit w->RTB_CauHoi->clicked();
    QCOMPARE(w->RTB_CauHoi->geometry(), Twips::rect(100, 100, 9400, 5200));
    // Enlarging the question hides the confirm button and the picture; enlarging the picture hides
    // the answer box. A second click on the enlarged control brings them back.
    QVERIFY(!w->Command1->isVisible());
    QVERIFY(!w->IEd_Hinh->isVisible());
    emit w->RTB_CauHoi->clicked();
    QCOMPARE(w->RTB_CauHoi->geometry(), Twips::rect(150, 900, 4215, 2355));
    QVERIFY(w->Command1->isVisible());
    QVERIFY(w->IEd_Hinh->hasPicture());
    emit w->IEd_Hinh->clicked();
    QCOMPARE(w->IEd_Hinh->geometry(), Twips::rect(100, 100, 9400, 5200));
    QVERIFY(!w->MEB_CauDung->isVisible());
    emit w->IEd_Hinh->clicked();
    QCOMPARE(w->IEd_Hinh->geometry(), Twips::rect(4710, 600, 4665, 4635));
    QVERIFY(w->MEB_CauDung->isVisible());
}

void TestTestRun::keyboardOnlyMatching()
{
    add34(*m_db, {1, 10, 100});
    TestRun run;
    run.Start();
    auto *w = Windows::find<Frm_Ghep34>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (int j = 0; j < 3; ++j) {
        QTextEdit *phrase = w->phraseBoxes[boxShowing(w, j)]->editor();
        QTest::keyClick(phrase, Qt::Key_Space);
        // The border in the style sheet is the visible sign that Space has selected the phrase.
        QVERIFY(phrase->styleSheet().contains(QStringLiteral("border")));
        QTest::keyClick(w->slotFrames[j], Qt::Key_Space);
    }
    // Delete takes a phrase off its slot, Space puts it back.
    QTextEdit *first = w->phraseBoxes[boxShowing(w, 0)]->editor();
    QTest::keyClick(first, Qt::Key_Delete);
    // Taking the phrase off sets its booking back to 0. It then has to be selected and placed
    // anew, this time with Return, which works on a slot just as Space does.
    QCOMPARE(AppState.Match34Placed[boxShowing(w, 0)], qint16(0));
    QTest::keyClick(first, Qt::Key_Space);
    QTest::keyClick(w->slotFrames[0], Qt::Key_Return);
    for (QFrame *slot : w->slotFrames)
        QVERIFY(!slot->accessibleName().isEmpty());
    for (RichTextBox *box : w->phraseBoxes)
        QVERIFY(!box->accessibleName().isEmpty());
    QTest::keyClick(w->Command1, Qt::Key_Space);
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   111"));
}

void TestTestRun::missingPicture_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("tail");
    // The closing words differ by window: two leading spaces for choose, one for 3-4, and nothing
    // after the folder for 4-5. The text is matched at its end, so extra words in the 4-5 message
    // would fail.
    QTest::newRow("choose") << 0 << "  Ngừng thi. Bạn hãy thông báo với giáo viên bộ môn";
    QTest::newRow("3-4") << 1 << " Ngừng thi. Bạn hãy thông báo với giáo viên bộ môn";
    QTest::newRow("4-5") << 2 << "";
}

void TestTestRun::missingPicture()
{
    QFETCH(int, kind);
    QFETCH(QString, tail);
    if (kind == 0)
        addChoose(*m_db, QStringLiteral("Cau"), 1, 1, true, QStringLiteral("D:\\Hinh\\gone.bmp"));
    else if (kind == 1)
        add34(*m_db, {1, 1, 1}, true,
              {QStringLiteral("C:\\p1.bmp"), QStringLiteral("D:\\Hinh\\gone.bmp"), QStringLiteral("C:\\p3.bmp")});
    else
        m_db->insert(QStringLiteral("Ghep_doi_45"),
                     {1, 1, 1, 1, 1, QStringLiteral("C:\\p1.bmp"), QStringLiteral("D:\\Hinh\\gone.bmp"), QVariant(),
                      QVariant(), rtf("a"), rtf("b"), rtf("c"), rtf("d"), rtf("e"), 1, 1, 1, 1, -1});
    TestRun run;
    run.Start();
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().title, QStringLiteral("Thông báo lỗi"));
    // The message names the bare file, without its stored folder, and the current directory as the
    // place to copy it to.
    QVERIFY2(m_messages->last().text.endsWith(QStringLiteral("\nNên chép File gone.bmp đến thư mục ")
                                                  + QDir::toNativeSeparators(QDir::currentPath()) + tail),
             qPrintable(m_messages->last().text));
    QVERIFY(!anyTestWindow());
    // A run stopped by an error stores no result at all, not even a score of 0.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 0);
}

void TestTestRun::nullPhraseStopsRun()
{
    // Inserted directly so that the second phrase can be null. The run stops with the missing-file
    // message, which names p1.bmp, the only picture in the row.
    m_db->insert(QStringLiteral("Ghep_doi_34"), {1, 1, 1, 1, 1, QStringLiteral("C:\\p1.bmp"), QVariant(), QVariant(),
                                                 rtf("a"), QVariant(), rtf("c"), rtf("d"), 1, 1, 1, -1});
    TestRun run;
    run.Start();
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(m_messages->last().text.contains(QStringLiteral("\nNên chép File p1.bmp đến thư mục ")));
    QVERIFY(!anyTestWindow());
}

void TestTestRun::nullCoefficientShowsNoTest()
{
    addChoose(*m_db, QStringLiteral("Cau mot"), 1, 1);
    m_db->exec(QStringLiteral("UPDATE Noi_dung SET He_so = NULL"));
    TestRun run;
    // A null He_so isn't reported by a message: the AppError leaves Start, so a caller has to
    // catch it. No test window may be open by then.
    QVERIFY_THROWS_EXCEPTION(AppError, run.Start());
    QVERIFY(!anyTestWindow());
}

// Supplies main with an application object and runs the private slots in the order declared. The
// moc include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTestRun)
#include "tst_testrun.moc"
