/*
 * Opens a frame in the workspace window MDISoanBai and presses its buttons as a student would:
 * SSCommand1 for the content, SSCommand2 for the picture, SSCommand3 for the tests and SSCommand6
 * to leave. The windows that open are looked up with Windows::find, and results are read back from
 * the database. init gives each test a new database with one frame and a new message script.
 * AppState is not reset between tests, so a test that depends on a value there sets it itself.
 */
#include "StudyFixture.h"

#include "Frm_ChonDung1n.h"
#include "Frm_HienHinhHoc.h"
#include "Frm_NDLieu.h"
#include "ImageView.h"
#include "MDISoanBai.h"
#include "RegisterAuthoringWindows.h"
#include "RegisterStudyWindows.h"
#include "Twips.h"
#include "Windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace StudyFixture;

// A frame opened for study: its content, its picture, its tests, and leaving it.
class TestStudyFrame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void contentIsReadOnly();
    void emptyContent();
    void picture();
    void pictureMissing();
    void noPicture();
    void pictureWindowResizeRule();
    void testsRunInsideWorkspace();
    void contentDuringRunKeepsTheRun();
    void leavingDuringRunRecordsNothing();

private:
    MDISoanBai *openWorkspace();

    TempDatabase *m_db = nullptr;
    MessageScript *m_messages = nullptr;
};

void TestStudyFrame::initTestCase()
{
    // openWorkspace asks for its window by name, so the windows are registered before the first
    // test runs.
    RegisterAuthoringWindows();
    RegisterStudyWindows();
}

void TestStudyFrame::init()
{
    m_db = new TempDatabase;
    makeFrame(*m_db);
    m_messages = new MessageScript;
}

void TestStudyFrame::cleanup()
{
    // The windows go first, while the database and the message script they may use still exist.
    // This runs after a failed test as well, so windows it left open don't reach the next one.
    Windows::closeAll();
    delete m_messages;
    delete m_db;
}

MDISoanBai *TestStudyFrame::openWorkspace()
{
    // Callers must not delete the returned window; cleanup closes it with the others.
    auto *workspace = qobject_cast<MDISoanBai *>(Windows::touch(QStringLiteral("MDISoanBai")));
    workspace->Picture1->hide();
    workspace->show();
    return workspace;
}

void TestStudyFrame::contentIsReadOnly()
{
    // Has to be set before the click, as the content window takes its title from it.
    AppState.Ten_lieu = QStringLiteral("Liều một"); // as the frame list sets it
    MDISoanBai *workspace = openWorkspace();
    workspace->SSCommand1->click();
    auto *content = Windows::find<Frm_NDLieu>();
    QVERIFY(content);
    QVERIFY(workspace->frameOf(content));
    // Named after its frame, not as the authoring window, for the eye and a screen reader.
    QCOMPARE(content->windowTitle(), QStringLiteral("Nội dung liều: Liều một"));
    QCOMPARE(workspace->frameOf(content)->windowTitle(), QStringLiteral("Nội dung liều: Liều một"));
    QCOMPARE(content->accessibleName(), QStringLiteral("Nội dung liều: Liều một"));
    // It opens showing its text: at its design size at least.
    QVERIFY(content->width() >= Twips::toPixels(6510) && content->height() >= Twips::toPixels(4140));
    QVERIFY(content->RTB_NoiDung->isVisible() && content->RTB_NoiDung->height() > 0);
    QCOMPARE(content->RTB_NoiDung->text(), QStringLiteral("Noi dung"));
    QVERIFY(content->RTB_NoiDung->locked());
    content->close();
    // Closing the content brings up no message, such as a question about saving.
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!Windows::find<Frm_NDLieu>());
}

void TestStudyFrame::emptyContent()
{
    m_db->exec(QStringLiteral("UPDATE Noi_dung SET Van_ban = NULL"));
    // The name may be left over from contentIsReadOnly. Without a name the title ends after "Nội
    // dung liều", with no colon.
    AppState.Ten_lieu.clear();
    MDISoanBai *workspace = openWorkspace();
    workspace->SSCommand1->click();
    auto *content = Windows::find<Frm_NDLieu>();
    QCOMPARE(content->windowTitle(), QStringLiteral("Nội dung liều"));
    QVERIFY(content->RTB_NoiDung->text().isEmpty());
    QVERIFY(content->RTB_NoiDung->locked());
}

void TestStudyFrame::picture()
{
    MDISoanBai *workspace = openWorkspace();
    workspace->SSCommand2->click();
    auto *picture = Windows::find<Frm_HienHinhHoc>();
    QVERIFY(picture);
    QVERIFY(workspace->frameOf(picture));
    QVERIFY(picture->IEd_Hinhhoc->hasPicture());
    QVERIFY(picture->windowTitle().isEmpty());
    QCOMPARE(m_messages->count(), 0);
}

void TestStudyFrame::pictureMissing()
{
    // The path names a file that isn't there. This counts as an error and names the file without
    // its folder, while a NULL path in noPicture gives a plain notice; in neither case does the
    // window open.
    m_db->exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = 'D:\\Hinh\\gone.bmp'"));
    MDISoanBai *workspace = openWorkspace();
    workspace->SSCommand2->click();
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().title, QStringLiteral("Thông báo lỗi"));
    QVERIFY(m_messages->last().text.endsWith(QStringLiteral("\nNên chép File gone.bmp đến thư mục ")
                                             + QDir::toNativeSeparators(QDir::currentPath())));
    QVERIFY(!Windows::find<Frm_HienHinhHoc>());
}

void TestStudyFrame::noPicture()
{
    m_db->exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = NULL"));
    MDISoanBai *workspace = openWorkspace();
    workspace->SSCommand2->click();
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().title, QStringLiteral("Thông báo"));
    QCOMPARE(m_messages->last().text, QStringLiteral("Liều học này không có hình bạn thông cảm !\n"
                                                     "           Bạn hãy chọn OK để tiếp tục                   "));
    QVERIFY(!Windows::find<Frm_HienHinhHoc>());
}

void TestStudyFrame::pictureWindowResizeRule()
{
    // Stands alone, outside the workspace, so that its size is its own design size and not one
    // given by a frame around it.
    Frm_HienHinhHoc window;
    window.show();
    QCOMPARE(window.size(), Twips::size(6690, 4140));
    QCOMPARE(window.IEd_Hinhhoc->pos(), QPoint(0, 0));
    // The picture is kept 180 twips narrower and 300 lower than the window: 6690 x 4140 leaves
    // 6510 x 3840, and 9000 x 6000 below leaves 8820 x 5700.
    QCOMPARE(window.IEd_Hinhhoc->size(), Twips::size(6690 - 180, 4140 - 300));
    Twips::resize(&window, 9000, 6000);
    QCOMPARE(window.IEd_Hinhhoc->size(), Twips::size(9000 - 180, 6000 - 300));
}

void TestStudyFrame::testsRunInsideWorkspace()
{
    // The numbers are the right answer and its points: typing 1 earns 4, which the recorded
    // "2_4_1" carries in the middle.
    addChoose(*m_db, QStringLiteral("Cau mot"), 1, 4);
    MDISoanBai *workspace = openWorkspace();
    workspace->SSCommand3->click();
    auto *test = Windows::find<Frm_ChonDung1n>();
    QVERIFY(test);
    QMdiSubWindow *frame = workspace->frameOf(test);
    QVERIFY(frame);
    QVERIFY(frame->isMaximized());
    QTest::keyClicks(test->MEB_CauDung, QStringLiteral("1"));
    test->Command1->click();
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   4"));
    QCOMPARE(results(*m_db), QStringLiteral("2_4_1"));
}

void TestStudyFrame::contentDuringRunKeepsTheRun()
{
    addChoose(*m_db, QStringLiteral("Cau mot"), 1, 4);
    addChoose(*m_db, QStringLiteral("Cau hai"), 1, 3);
    MDISoanBai *workspace = openWorkspace();
    workspace->SSCommand3->click();
    QTest::keyClicks(Windows::find<Frm_ChonDung1n>()->MEB_CauDung, QStringLiteral("1"));
    Windows::find<Frm_ChonDung1n>()->Command1->click();
    // Both buttons are pressed with the first question answered and the second one open.
    workspace->SSCommand1->click();
    workspace->SSCommand2->click();
    // Looked up again instead of keeping a pointer from before, as the window of the first
    // question need not be the one shown now.
    auto *test = Windows::find<Frm_ChonDung1n>();
    QCOMPARE(test->Text_TTD->text(), QStringLiteral("2"));
    QTest::keyClicks(test->MEB_CauDung, QStringLiteral("1"));
    test->Command1->click();
    // 7 is 4 for the first question and 3 for the second, so the points earned before the
    // interruption were kept.
    QCOMPARE(m_messages->last().text, QStringLiteral("Điểm thi của bạn là:   7"));
    QCOMPARE(results(*m_db), QStringLiteral("2_7_1"));
}

void TestStudyFrame::leavingDuringRunRecordsNothing()
{
    addChoose(*m_db, QStringLiteral("Cau mot"), 1, 4);
    MDISoanBai *workspace = openWorkspace();
    workspace->SSCommand3->click();
    // A QPointer becomes null when the window is destroyed, which a plain pointer could not show.
    QPointer<QWidget> test = Windows::find<Frm_ChonDung1n>();
    QVERIFY(test);
    workspace->SSCommand6->click();
    // Windows deleted with deleteLater go only when their delete events are handled. No event loop
    // runs here, so those events are sent by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!test);
    QVERIFY(!Windows::find(QStringLiteral("MDISoanBai")));
    // No row at all: a run that is left halfway doesn't count as a take.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Diem_mon_hoc")).toInt(), 0);
    QCOMPARE(m_messages->count(), 0);
}

QTEST_MAIN(TestStudyFrame)
#include "tst_studyframe.moc"
