#include "StudyFixture.h"

#include "../browser/MainWindowFixture.h"
#include "Enlarge.h"
#include "Frm_ChonDung1n.h"
#include "Frm_Ghep34.h"
#include "Frm_Ghep45.h"
#include "ImageView.h"
#include "MDISoanBai.h"
#include "RegisterAuthoringWindows.h"
#include "RegisterStudyWindows.h"
#include "TestRun.h"
#include "Twips.h"
#include "Windows.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace StudyFixture;

namespace {

// How large the test window is: its design size, twice that, or maximised in
// the workspace, itself maximised on the screen.
enum class Size { Design, Twice, Maximised };

// The design of a matching window, in twips, as the student sees it.
struct MatchDesign {
    QSize window;
    QList<QRect> pictures;
    QList<QRect> slotPlaces;
    QList<QPoint> anchors;
    QRect enlargedPicture;
    QRect enlargedPhrase;
    QList<QPoint> phraseHomes;
    QSize phraseSize;
};

const MatchDesign design34{{9644, 5474},
                           {{90, 360, 2985, 1455}, {3240, 360, 2985, 1455}, {6360, 360, 2985, 1455}},
                           {{90, 1830, 2985, 1035}, {3240, 1830, 2985, 1035}, {6360, 1830, 2985, 1035}},
                           {{120, 1940}, {3270, 1940}, {6390, 1940}},
                           {100, 100, 9400, 5200},
                           {100, 100, 9400, 5200},
                           {{150, 3090}, {3300, 3090}, {6450, 3090}, {150, 4320}},
                           {2925, 915}};
const MatchDesign design45{
    {9614, 5474},
    {{60, 360, 2325, 1275}, {2400, 360, 2325, 1275}, {4740, 360, 2325, 1275}, {7080, 360, 2325, 1275}},
    {{60, 1650, 2325, 1095}, {2400, 1650, 2325, 1095}, {4740, 1650, 2325, 1095}, {7080, 1650, 2325, 1095}},
    {{60, 1720}, {2400, 1720}, {4740, 1720}, {7080, 1720}},
    {60, 360, 9400, 5200},
    {75, 100, 9400, 5200},
    {{60, 2970}, {2460, 2970}, {4830, 2970}, {7200, 2970}, {60, 4260}},
    {2325, 1005}};

// A design place (twips) as the window shows it at a scale, in pixels.
QPointF shown(QPoint design, double scale)
{
    return QPointF(Twips::point(design.x(), design.y())) * scale;
}

bool near(QPoint actual, QPointF expected)
{
    return qAbs(actual.x() - expected.x()) <= 2 && qAbs(actual.y() - expected.y()) <= 2;
}

bool near(const QRect &actual, const QRect &design, double scale)
{
    return near(actual.topLeft(), shown(design.topLeft(), scale))
           && near(QPoint(actual.width(), actual.height()), shown(QPoint(design.width(), design.height()), scale));
}

QString describe(const QRect &actual, const QRect &design, double scale)
{
    const QPointF p = shown(design.topLeft(), scale);
    const QPointF s = shown(QPoint(design.width(), design.height()), scale);
    return QStringLiteral("(%1,%2 %3x%4), expected about (%5,%6 %7x%8)")
        .arg(actual.x())
        .arg(actual.y())
        .arg(actual.width())
        .arg(actual.height())
        .arg(p.x())
        .arg(p.y())
        .arg(s.x())
        .arg(s.y());
}

#define VERIFY_SHOWN(actual, design, scale) QVERIFY2(near(actual, design, scale), qPrintable(describe(actual, design, scale)))

// The control a release of the mouse at `at` (pixels of `area`) drops on, as
// the toolkit finds it: the topmost control there that takes drops.
QWidget *dropTargetAt(QWidget *area, QPoint at)
{
    QWidget *w = area->childAt(at);
    while (w && w != area && !w->acceptDrops())
        w = w->parentWidget();
    return w ? w : area;
}

// The student's hand: presses the mouse on a phrase and releases it at a
// point of the container.
void releaseAt(RichTextBox *box, QWidget *container, QPoint at)
{
    QWidget *target = dropTargetAt(container, at);
    dragTo(box, target, target->mapFrom(container, at));
}

} // namespace

// The test windows show their design larger in a larger window: pictures,
// phrases, drop targets and the enlarge places follow the window's size, and
// what a test records does not change.
class TestTestScaling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enlargeSteps_data();
    void enlargeSteps();
    void matchingAtAnySize_data();
    void matchingAtAnySize();
    void matchingByKeyboardWhenLarger();
    void placedPhrasesFollowTheWindow();
    void matchEnlargeFollowsTheScale_data();
    void matchEnlargeFollowsTheScale();
    void chooseAtAnySize_data();
    void chooseAtAnySize();
    void restoredInsideTheWorkspace_data();
    void restoredInsideTheWorkspace();

private:
    // Starts the run and sizes the test window shown; gives the scale the
    // window shows its design at.
    template <class Window>
    Window *start(Size size, QSize designTwips, double &scale);
    // A matching test of `pictures` pictures with the first of `points` as
    // its pair points, started and sized.
    MatchTestWindow *startMatch(int pictures, QList<int> points, Size size, double &scale);

    TempDatabase *m_db = nullptr;
    MessageScript *m_messages = nullptr;
    std::unique_ptr<TestRun> m_run;
};

void TestTestScaling::initTestCase()
{
    RegisterAuthoringWindows();
    RegisterStudyWindows();
}

void TestTestScaling::init()
{
    m_db = new TempDatabase;
    makeFrame(*m_db);
    m_messages = new MessageScript;
}

void TestTestScaling::cleanup()
{
    Windows::closeAll();
    m_run.reset();
    delete m_messages;
    delete m_db;
}

template <class Window>
Window *TestTestScaling::start(Size size, QSize designTwips, double &scale)
{
    const QSize design = Twips::size(designTwips.width(), designTwips.height());
    Window *w = nullptr;
    if (size == Size::Maximised) {
        auto *workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
        workspace->Picture1->hide();
        workspace->show();
        workspace->SSCommand3->click();
        w = Windows::find<Window>();
        if (!w)
            return nullptr;
        QMdiSubWindow *frame = workspace->frameOf(w);
        if (!frame || !frame->isMaximized())
            return nullptr;
    } else {
        m_run = std::make_unique<TestRun>();
        m_run->Start();
        w = Windows::find<Window>();
        if (!w)
            return nullptr;
        w->showNormal();
        w->resize(size == Size::Twice ? design * 2 : design);
    }
    w->show();
    // The workspace and its maximised child take their room from the screen
    // once the events of showing them are through.
    QCoreApplication::processEvents();
    scale = std::min(double(w->width()) / design.width(), double(w->height()) / design.height());
    return w;
}

MatchTestWindow *TestTestScaling::startMatch(int pictures, QList<int> points, Size size, double &scale)
{
    points.resize(pictures);
    if (pictures == 3) {
        add34(*m_db, points);
        return start<Frm_Ghep34>(size, design34.window, scale);
    }
    add45(*m_db, points);
    return start<Frm_Ghep45>(size, design45.window, scale);
}

void TestTestScaling::enlargeSteps_data()
{
    QTest::addColumn<QRect>("now");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("enlarged");
    const QRect home(3300, 3090, 2925, 915);
    const QRect enlarged(100, 100, 9400, 5200);
    QTest::newRow("at home") << home << enlarged << true;
    QTest::newRow("enlarged goes home") << enlarged << home << false;
    QTest::newRow("normal width elsewhere") << QRect(150, 3090, 2925, 915) << enlarged << true;
    QTest::newRow("any other width goes home") << QRect(3300, 3090, 2000, 915) << home << false;
}

void TestTestScaling::enlargeSteps()
{
    QFETCH(QRect, now);
    QFETCH(QRect, expected);
    QFETCH(bool, enlarged);
    const EnlargeStep step = NextEnlargeStep(now, 2925, QRect(3300, 3090, 2925, 915), QRect(100, 100, 9400, 5200));
    QCOMPARE(step.place, expected);
    QCOMPARE(step.enlarged, enlarged);
}

void TestTestScaling::matchingAtAnySize_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("sizeRow");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("recorded");
    for (int pictures : {3, 4}) {
        const QString score = pictures == 3 ? QStringLiteral("  111") : QStringLiteral("  1111");
        const QString recorded = pictures == 3 ? QStringLiteral("2_111_1") : QStringLiteral("2_1111_1");
        const char *kind = pictures == 3 ? "3-4" : "4-5";
        QTest::addRow("%s at design size", kind) << pictures << int(Size::Design) << score << recorded;
        QTest::addRow("%s twice", kind) << pictures << int(Size::Twice) << score << recorded;
        QTest::addRow("%s maximised", kind) << pictures << int(Size::Maximised) << score << recorded;
    }
}

// Drag and drop by the mouse at window points: each release over a slot, as
// the design shows it at the window's scale, lands on that slot; a release on
// the background leaves the phrase there; the points recorded are the same.
void TestTestScaling::matchingAtAnySize()
{
    QFETCH(int, pictures);
    QFETCH(int, sizeRow);
    const Size size = Size(sizeRow);
    QFETCH(QString, score);
    QFETCH(QString, recorded);
    const MatchDesign &d = pictures == 3 ? design34 : design45;
    double scale = 0;
    MatchTestWindow *w = startMatch(pictures, {1, 10, 100, 1000}, size, scale);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (size == Size::Design)
        QCOMPARE(scale, 1.0);
    else if (size == Size::Twice)
        QCOMPARE(scale, 2.0);
    else
        QVERIFY2(scale > 1.1, qPrintable(QString::number(scale)));
    // The places of the design are the container's.
    for (int j = 0; j < pictures; ++j) {
        VERIFY_SHOWN(w->pictureViews[j]->geometry(), d.pictures[j], scale);
        VERIFY_SHOWN(w->slotFrames[j]->geometry(), d.slotPlaces[j], scale);
    }
    for (int i = 0; i <= pictures; ++i)
        QVERIFY(near(QPoint(w->phraseBoxes[i]->width(), w->phraseBoxes[i]->height()),
                     shown(QPoint(d.phraseSize.width(), d.phraseSize.height()), scale)));

    for (int j = 0; j < pictures; ++j) {
        RichTextBox *box = w->phraseBoxes[boxShowing(w, j)];
        dragTo(box, box);
        // Just inside the slot's top edge, where no placed phrase covers it.
        const QPoint over = shown(d.slotPlaces[j].topLeft() + QPoint(300, 45), scale).toPoint();
        QCOMPARE(dropTargetAt(w->container, over), w->slotFrames[j]);
        releaseAt(box, w->container, over);
        QVERIFY(near(box->pos(), shown(d.anchors[j], scale)));
    }
    // The spare phrase, dropped on the background, stays where it was dropped.
    RichTextBox *spare = w->phraseBoxes[boxShowing(w, pictures)];
    dragTo(spare, spare);
    const QPoint free = shown({3500, 4200}, scale).toPoint();
    QCOMPARE(dropTargetAt(w->container, free), w->container);
    releaseAt(spare, w->container, free);
    QVERIFY(qAbs(spare->x() - free.x()) <= 1 && qAbs(spare->y() - free.y()) <= 1);
    QCOMPARE(w->state().placed[boxShowing(w, pictures)], qint16(0));

    w->Command1->click();
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là: ") + score);
    QCOMPARE(results(*m_db), recorded);
}

// Without a mouse, in a window twice its design size: choosing a phrase and a
// slot with Space places the phrase on the slot's scaled anchor; every
// reachable control keeps its name.
void TestTestScaling::matchingByKeyboardWhenLarger()
{
    add45(*m_db, {1, 10, 100, 1000});
    double scale = 0;
    auto *w = start<Frm_Ghep45>(Size::Twice, design45.window, scale);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(Fixture::unnamedControls(w), QStringList());
    for (int j = 0; j < 4; ++j) {
        QTextEdit *phrase = w->phraseBoxes[boxShowing(w, j)]->editor();
        QTest::keyClick(phrase, Qt::Key_Space);
        QTest::keyClick(w->slotFrames[j], Qt::Key_Space);
        QVERIFY(near(w->phraseBoxes[boxShowing(w, j)]->pos(), shown(design45.anchors[j], 2)));
    }
    // Delete takes a phrase off its slot to its home place, scaled.
    const int first = boxShowing(w, 0);
    QTest::keyClick(w->phraseBoxes[first]->editor(), Qt::Key_Delete);
    QVERIFY(near(w->phraseBoxes[first]->pos(), shown(design45.phraseHomes[first], 2)));
    QTest::keyClick(w->phraseBoxes[first]->editor(), Qt::Key_Space);
    QTest::keyClick(w->slotFrames[0], Qt::Key_Return);
    QCOMPARE(Fixture::unnamedControls(w), QStringList());
    QTest::keyClick(w->Command1, Qt::Key_Space);
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   1111"));
    QCOMPARE(results(*m_db), QStringLiteral("2_1111_1"));
}

// Phrases placed in a maximised window stay on their slots when the window is
// restored to its design size, and the other way round.
void TestTestScaling::placedPhrasesFollowTheWindow()
{
    add34(*m_db, {1, 10, 100});
    double scale = 0;
    auto *w = start<Frm_Ghep34>(Size::Twice, design34.window, scale);
    QVERIFY(w);
    RichTextBox *box = w->phraseBoxes[boxShowing(w, 1)];
    place(box, w->slotFrames[1]);
    QVERIFY(near(box->pos(), shown(design34.anchors[1], 2)));
    w->resize(Twips::size(design34.window.width(), design34.window.height()));
    QCOMPARE(box->pos(), Twips::point(3270, 1940));
    QCOMPARE(box->size(), Twips::size(2925, 915));
    QCOMPARE(w->slotFrames[1]->geometry(), Twips::rect(3240, 1830, 2985, 1035));
    w->resize(Twips::size(design34.window.width(), design34.window.height()) * 2);
    QVERIFY(near(box->pos(), shown(design34.anchors[1], 2)));
    QCOMPARE(w->state().placed[boxShowing(w, 1)], qint16(1));
}

void TestTestScaling::matchEnlargeFollowsTheScale_data()
{
    QTest::addColumn<int>("pictures");
    QTest::newRow("3-4") << 3;
    QTest::newRow("4-5") << 4;
}

// Enlarging a phrase or a picture fills the window's scaled design; a window
// resized meanwhile keeps the enlarged control filling it; restoring puts it
// back at its scaled home.
void TestTestScaling::matchEnlargeFollowsTheScale()
{
    QFETCH(int, pictures);
    const MatchDesign &d = pictures == 3 ? design34 : design45;
    double scale = 0;
    MatchTestWindow *w = startMatch(pictures, {1, 1, 1, 1}, Size::Twice, scale);
    QVERIFY(w);
    w->enlargeButtons[1]->click();
    VERIFY_SHOWN(w->phraseBoxes[1]->geometry(), d.enlargedPhrase, 2);
    QVERIFY(!w->phraseBoxes[0]->isVisible() && !w->slotFrames[0]->isVisible());
    w->resize(Twips::size(d.window.width(), d.window.height()));
    QCOMPARE(w->phraseBoxes[1]->geometry(), Twips::rect(d.enlargedPhrase.x(), d.enlargedPhrase.y(), 9400, 5200));
    w->resize(Twips::size(d.window.width(), d.window.height()) * 2);
    w->enlargeButtons[1]->click();
    VERIFY_SHOWN(w->phraseBoxes[1]->geometry(), QRect(d.phraseHomes[1], d.phraseSize), 2);
    QVERIFY(w->phraseBoxes[0]->isVisible() && w->slotFrames[0]->isVisible());

    emit w->pictureViews[1]->clicked();
    VERIFY_SHOWN(w->pictureViews[1]->geometry(), d.enlargedPicture, 2);
    QCOMPARE(w->Command1->isVisible(), pictures == 4);
    emit w->pictureViews[1]->clicked();
    VERIFY_SHOWN(w->pictureViews[1]->geometry(), d.pictures[1], 2);
    QVERIFY(w->Command1->isVisible());
}

void TestTestScaling::chooseAtAnySize_data()
{
    QTest::addColumn<int>("sizeRow");
    QTest::newRow("design size") << int(Size::Design);
    QTest::newRow("twice") << int(Size::Twice);
    QTest::newRow("maximised") << int(Size::Maximised);
}

// The choose-correct window: question and picture follow the window's size,
// its texts stay whole and apart, enlarging by keyboard fills the scaled
// design, and the answer typed counts as at the design size.
void TestTestScaling::chooseAtAnySize()
{
    QFETCH(int, sizeRow);
    const Size size = Size(sizeRow);
    addChoose(*m_db, QStringLiteral("Cau mot"), 2, 5, true, QStringLiteral("C:\\p1.bmp"));
    double scale = 0;
    auto *w = start<Frm_ChonDung1n>(size, {9600, 5760}, scale);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY2(size == Size::Design ? scale == 1 : scale > 1.1, qPrintable(QString::number(scale)));
    VERIFY_SHOWN(w->RTB_CauHoi->geometry(), QRect(180, 900, 4215, 2355), scale);
    VERIFY_SHOWN(w->IEd_Hinh->geometry(), QRect(4710, 600, 4665, 4635), scale);
    // Readable: the one-line boxes keep their line, labels show whole and
    // stand clear of the box beside them, the instruction's lines fit.
    QCOMPARE(w->MEB_CauDung->height(), Twips::toPixels(315));
    QCOMPARE(w->Command1->height(), Twips::toPixels(375));
    for (QLabel *label : {w->Label1, w->Label2, w->Label3, w->Label4})
        QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(w->Label4->geometry().right() < w->MEB_CauDung->x());
    QVERIFY(w->Label1->geometry().right() < w->Text_TTD->x());
    QVERIFY(w->Label5->heightForWidth(w->Label5->width()) <= w->Label5->height());
    QCOMPARE(Fixture::unnamedControls(w), QStringList());

    QTest::keyClick(w->IEd_Hinh, Qt::Key_Space);
    VERIFY_SHOWN(w->IEd_Hinh->geometry(), QRect(100, 100, 9400, 5200), scale);
    QVERIFY(!w->MEB_CauDung->isVisible());
    QTest::keyClick(w->IEd_Hinh, Qt::Key_Space);
    VERIFY_SHOWN(w->IEd_Hinh->geometry(), QRect(4710, 600, 4665, 4635), scale);
    emit w->RTB_CauHoi->clicked();
    VERIFY_SHOWN(w->RTB_CauHoi->geometry(), QRect(100, 100, 9400, 5200), scale);
    emit w->RTB_CauHoi->clicked();
    VERIFY_SHOWN(w->RTB_CauHoi->geometry(), QRect(150, 900, 4215, 2355), scale);
    QVERIFY(w->MEB_CauDung->isVisible());

    QTest::keyClicks(w->MEB_CauDung, QStringLiteral("2"));
    QTest::keyClick(w->MEB_CauDung, Qt::Key_Return);
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   5"));
    QCOMPARE(results(*m_db), QStringLiteral("2_5_1"));
}

// A test window opened maximised beside the frame's content window and
// restored to its normal size stands inside the workspace, whole where it fits.
void TestTestScaling::restoredInsideTheWorkspace_data()
{
    QTest::addColumn<int>("pictures");
    QTest::newRow("3-4") << 3;
    QTest::newRow("4-5") << 4;
}

void TestTestScaling::restoredInsideTheWorkspace()
{
    QFETCH(int, pictures);
    if (pictures == 3)
        add34(*m_db, {1, 1, 1});
    else
        add45(*m_db, {1, 1, 1, 1});
    auto *workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
    workspace->Picture1->hide();
    workspace->show();
    workspace->SSCommand1->click(); // the frame's content, as a student reads it first
    QCoreApplication::processEvents();
    workspace->SSCommand3->click();
    QWidget *w = pictures == 3 ? static_cast<QWidget *>(Windows::find<Frm_Ghep34>()) : Windows::find<Frm_Ghep45>();
    QVERIFY(w);
    QMdiSubWindow *frame = workspace->frameOf(w);
    QVERIFY(frame && frame->isMaximized());
    frame->showNormal();
    QCoreApplication::processEvents();
    const QRect area = frame->parentWidget()->rect();
    const QRect placed = frame->geometry();
    QVERIFY2(placed.left() >= 0 && placed.top() >= 0, qPrintable(QStringLiteral("at %1,%2").arg(placed.left()).arg(placed.top())));
    QVERIFY2(placed.right() <= std::max(area.right(), placed.width() - 1)
                 && placed.bottom() <= std::max(area.bottom(), placed.height() - 1),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(placed.left()).arg(placed.top()).arg(placed.width())
                            .arg(placed.height()).arg(area.width()).arg(area.height())));
}

QTEST_MAIN(TestTestScaling)
#include "tst_testscaling.moc"
