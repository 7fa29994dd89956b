/*
 * Checks four viewer windows: their design sizes, the texts on their controls, what they show and
 * how they close. A test takes its window from Windows, fills it, sets up a ModalScript and calls
 * Modal::show; the script acts on the window while it is up, so it has to exist before that call.
 * Afterwards the test waits until Windows no longer finds the window. The picture is written once
 * into a temporary folder, which is the current folder during each test, so bare file names lead
 * there.
 */
#include "ErrorTrap.h"
#include "Frm_HienSodo.h"
#include "Frm_MCML.h"
#include "Frm_ShowIcon.h"
#include "Frm_ShowMucDich.h"

#include <QTextEdit>
#include "ImageView.h"
#include "Messages.h"
#include "RegisterBrowserWindows.h"
#include "RichTextBox.h"
#include "TestSupport.h"
#include "Twips.h"
#include "Windows.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAccessible>
#include <QtTest>
#include <functional>

namespace {

// Calls back when the watched object receives events of one type, before the
// object itself handles them.
class EventWatch : public QObject {
public:
    // The watched object is not owned. Qt drops the filter when either object is destroyed, so a
    // watch can live on the stack of a test while the window closes on its own.
    EventWatch(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        // False lets the event go on to the watched object, so watching changes nothing in how it
        // behaves.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

} // namespace

class TestViewers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void factoriesRegistered_data();
    void factoriesRegistered();
    void purposeViewer();
    void diagramViewerDesign();
    void diagramViewerResizeRule_data();
    void diagramViewerResizeRule();
    void diagramViewerShownAndClosed();
    void missingDiagramOpensNoViewer();
    void iconViewer();
    void viewersCloseWithEscape_data();
    void viewersCloseWithEscape();
    void pictureViewer();
    void pictureViewerShowsALargePictureWhole();
    void pictureViewerMissingFile();

private:
    // Lasts for the whole run, so a file saved by one test is still there for the next ones.
    QTemporaryDir m_dir;
    // The current folder from before the test, put back by cleanup().
    QString m_previous;
};

void TestViewers::initTestCase()
{
    // Has to come before the tests ask for a window by type or name.
    RegisterBrowserWindows();
    // Small enough to fit the picture viewer unscaled; pictureViewer() relies on exactly 300 by
    // 200.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 60));
    QVERIFY(picture.save(QDir(m_dir.path()).filePath(QStringLiteral("Sodolieu.bmp")), "BMP"));
}

void TestViewers::init()
{
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

void TestViewers::cleanup()
{
    // Also closes what a failed test left open, so the next test does not get a used window.
    Windows::closeAll();
    QDir::setCurrent(m_previous);
}

void TestViewers::factoriesRegistered_data()
{
    QTest::addColumn<QString>("name");
    // Each name serves as the window's registered name, its object name and its class name.
    for (const char *n : {"Frm_ShowMucDich", "Frm_MCML", "Frm_ShowIcon", "Frm_HienSodo"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestViewers::factoriesRegistered()
{
    QFETCH(QString, name);
    QWidget *w = Windows::touch(name);
    QVERIFY(w);
    QCOMPARE(w->objectName(), name);
    // The class is compared too, which catches a name registered with the wrong window's factory.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), name);
}

void TestViewers::purposeViewer()
{
    auto *v = Windows::get<Frm_ShowMucDich>();
    QCOMPARE(v->windowTitle(), QStringLiteral("Mục đích"));
    // Design sizes are in twips, 1440 to the inch: at 96 dpi 15 make a pixel, and 5895 by 4140 is
    // 393 by 276 pixels.
    QCOMPARE(v->size(), Twips::size(5895, 4140));
    QCOMPARE(v->minimumSize(), v->maximumSize()); // fixed border
    QVERIFY(!(v->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(v->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The public member and the child found by its object name must be the same widget.
    QCOMPARE(v->RTB_MucDich, v->findChild<RichTextBox *>(QStringLiteral("RTB_MucDich")));
    QCOMPARE(v->RTB_MucDich->size(), Twips::size(5625, 3915));

    // The caller's caption and text; the text goes with the window. The
    // caption names the purpose box for a screen reader.
    v->setWindowTitle(QStringLiteral("Mục đích chương"));
    QCOMPARE(QAccessible::queryAccessibleInterface(v->RTB_MucDich)->text(QAccessible::Name),
             QStringLiteral("Mục đích chương"));
    // In the .VnTime font the escaped byte d3 has to come out as ể, and the closing paragraph mark
    // must not add a line end to the text.
    v->RTB_MucDich->setTextRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 .VnTime;}}\\f0 Hi\\'d3u bit\\par}"));
    QString shown;
    // Read while the window is up, because the box goes with its window when that closes.
    ModalScript driver([&](QWidget *w) { shown = static_cast<Frm_ShowMucDich *>(w)->RTB_MucDich->text(); });
    Modal::show(v);
    QCOMPARE(shown, QStringLiteral("Hiểu bit"));
    // QTRY_VERIFY keeps events running while it waits, for a window that goes only after
    // Modal::show has returned.
    QTRY_VERIFY(!Windows::find<Frm_ShowMucDich>());
}

void TestViewers::diagramViewerDesign()
{
    auto *v = Windows::get<Frm_MCML>();
    QVERIFY(v->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(v->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(v->size(), Twips::size(6690, 4140));
    QCOMPARE(v->IEd_MCML->objectName(), QStringLiteral("IEd_MCML"));
    QCOMPARE(v->IEd_MCML->pos(), Twips::point(30, 60));
    QCOMPARE(v->Cmd_Dong->text(), QStringLiteral("Đóng lại"));
    QCOMPARE(v->Cmd_Dong->parentWidget(), v->IEd_MCML); // over the picture
    QCOMPARE(v->Cmd_Dong->pos(), Twips::point(90, 120));
}

void TestViewers::diagramViewerResizeRule_data()
{
    // Both columns are in twips. The view is the window less 180 across and 490 down: 6690 - 180 =
    // 6510 and 4140 - 490 = 3650. In the last row both differences are negative (-30 and -190),
    // and the view stops at 0 by 0.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("view");
    QTest::newRow("design size") << QSize(6690, 4140) << QSize(6510, 3650);
    QTest::newRow("larger") << QSize(12000, 9000) << QSize(11820, 8510);
    QTest::newRow("smaller") << QSize(3000, 2000) << QSize(2820, 1510);
    QTest::newRow("smaller than the margins") << QSize(150, 300) << QSize(0, 0);
}

void TestViewers::diagramViewerResizeRule()
{
    QFETCH(QSize, window);
    QFETCH(QSize, view);
    QCOMPARE(Frm_MCML::ImageViewSize(window), view);

    auto *v = Windows::get<Frm_MCML>();
    v->show();
    v->resize(Twips::size(window.width(), window.height()));
    // Worked out from the size the window really got, which can differ from the one asked for
    // through rounding to whole pixels or a limit on the window's size.
    const QSize expected = Frm_MCML::ImageViewSize({Twips::fromPixels(v->width()), Twips::fromPixels(v->height())});
    QCOMPARE(v->IEd_MCML->size(), Twips::size(expected.width(), expected.height()));
}

void TestViewers::diagramViewerShownAndClosed()
{
    auto *v = Windows::get<Frm_MCML>();
    v->setWindowTitle(QStringLiteral("Sơ đồ liều"));
    MessageScript messages;
    bool sawPicture = false;
    // A QVERIFY in here leaves only the lambda and not the test, so what was seen is noted and
    // checked again after Modal::show.
    ModalScript driver([&](QWidget *w) {
        auto *shown = static_cast<Frm_MCML *>(w);
        sawPicture = shown->IEd_MCML->hasPicture();
        QVERIFY(shown->isVisible());
        QTest::mouseClick(shown->Cmd_Dong, Qt::LeftButton);
        QVERIFY(!shown->IEd_MCML->hasPicture()); // cleared before closing
    });
    // The padded lower-case name goes to TrapPicture alone. The picture loaded is the one setImage
    // names, so the result is 0 and no message appears.
    const int err = TrapPicture(QStringLiteral(" sodolieu.bmp "), [&] {
        v->IEd_MCML->setImage(QStringLiteral("Sodolieu.bmp"));
        v->IEd_MCML->display();
    });
    QCOMPARE(err, 0);
    Modal::show(v);
    QVERIFY(sawPicture);
    QCOMPARE(messages.count(), 0);
    QTRY_VERIFY(!Windows::find<Frm_MCML>());
}

void TestViewers::missingDiagramOpensNoViewer()
{
    auto *v = Windows::get<Frm_MCML>();
    v->setWindowTitle(QStringLiteral("Sơ đồ mục"));
    MessageScript messages;
    int shown = 0;
    // Counts every modal window that comes up; none may.
    ModalScript driver([&](QWidget *) { ++shown; });
    const int err = TrapPicture(QStringLiteral("khong_co.bmp"), [&] {
        v->IEd_MCML->setImage(QStringLiteral("khong_co.bmp"));
        v->IEd_MCML->display();
    });
    // Windows::get has already made the window, so when the picture is missing it must be closed
    // here, or the last check would still find it. The error number is compared only after this,
    // so that the window is dealt with either way.
    if (err != ErrorNumber::FileNotFound)
        Modal::show(v);
    else
        v->close();
    QCOMPARE(err, ErrorNumber::FileNotFound);
    QCOMPARE(shown, 0);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
    // Only the beginning is compared, because the folder named after it is a temporary one that
    // changes with each run.
    QVERIFY(messages.last().text.contains(QStringLiteral("Nên chép File khong_co.bmp đến thư mục ")));
    QTRY_VERIFY(!Windows::find<Frm_MCML>());
}

void TestViewers::iconViewer()
{
    auto *v = Windows::get<Frm_ShowIcon>();
    QVERIFY(v->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(v->windowTitle().isEmpty());
    QCOMPARE(v->size(), Twips::size(6060, 3720));
    QCOMPARE(v->ImgShow->geometry(), Twips::rect(90, 120, 5880, 2775));
    QCOMPARE(v->Command1->text(), QStringLiteral("Đóng"));
    QCOMPARE(v->Command1->pos(), Twips::point(4710, 3150));
    v->ImgShow->setImage(QStringLiteral("Sodolieu.bmp"));
    v->ImgShow->display();
    QPoint centre, centreWhenShown;
    // The filter runs before the window handles its Show event, so this notes where the window
    // stood at that moment. A window moved to the middle only afterwards would give a different
    // point.
    EventWatch watch(v, QEvent::Show, [&] { centreWhenShown = v->frameGeometry().center(); });
    ModalScript driver([&](QWidget *w) {
        auto *shown = static_cast<Frm_ShowIcon *>(w);
        centre = shown->frameGeometry().center();
        QTest::mouseClick(shown->Command1, Qt::LeftButton);
        QVERIFY(!shown->ImgShow->hasPicture());
    });
    Modal::show(v);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // Halving odd sizes rounds, so a few pixels of difference are allowed.
    QVERIFY((centre - screenCentre).manhattanLength() <= 4);
    QCOMPARE(centreWhenShown, centre); // placed before it shows, not after
    QTRY_VERIFY(!Windows::find<Frm_ShowIcon>());
}

void TestViewers::viewersCloseWithEscape_data()
{
    // The rows can give plain literals: QtTest stores them as QString, which is what QFETCH asks
    // for.
    QTest::addColumn<QString>("name");
    QTest::newRow("purpose") << "Frm_ShowMucDich";
    QTest::newRow("icon") << "Frm_ShowIcon";
}

// Both viewers close from the keyboard; the purpose is read, never typed into.
void TestViewers::viewersCloseWithEscape()
{
    QFETCH(QString, name);
    QWidget *v = Windows::touch(name);
    // Null for the icon viewer, which has no text to protect, so that row skips this block.
    if (auto *purpose = qobject_cast<Frm_ShowMucDich *>(v)) {
        purpose->RTB_MucDich->setText(QStringLiteral("Mục đích"));
        QVERIFY(purpose->RTB_MucDich->locked());
        QCOMPARE(purpose->RTB_MucDich->editor()->accessibleName(), purpose->windowTitle());
    }
    bool closed = false;
    ModalScript driver([&](QWidget *w) {
        // The key goes where a user's typing would go, or to the window itself when nothing in it
        // has the focus. For the purpose viewer it is the text editor, which must not keep Escape
        // to itself.
        QWidget *focus = w->focusWidget() ? w->focusWidget() : w;
        if (auto *purpose = qobject_cast<Frm_ShowMucDich *>(w)) {
            focus = purpose->RTB_MucDich->editor();
            QTest::keyClicks(focus, "abc");
            QCOMPARE(purpose->RTB_MucDich->text(), QStringLiteral("Mục đích"));
        }
        QTest::keyClick(focus, Qt::Key_Escape);
        // Noted right after the key press, so it is the key that closed the window and not the end
        // of the script.
        closed = !w->isVisible();
    });
    Modal::show(v);
    QVERIFY(closed);
    QTRY_VERIFY(!Windows::find(name));
}

void TestViewers::pictureViewer()
{
    auto *v = Windows::get<Frm_HienSodo>();
    QVERIFY(v->windowState() & Qt::WindowMaximized);
    QVERIFY(!(v->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(v->Image_Sodo->geometry(), Twips::rect(480, 60, 6015, 6525));
    QCOMPARE(v->Cmd_Exit_Image->text(), QStringLiteral("Thoát"));
    QCOMPARE(v->Cmd_Exit_Image->pos(), Twips::point(8430, 6330));
    v->loadPicture(QDir(m_dir.path()).filePath(QStringLiteral("Sodolieu.bmp")));
    // At 96 dpi the view is 401 by 435 pixels (6015 and 6525 twips), so the picture fits and must
    // keep its own size.
    QCOMPARE(v->Image_Sodo->pixmap().size(), QSize(300, 200));
    ModalScript driver([&](QWidget *w) {
        auto *shown = static_cast<Frm_HienSodo *>(w);
        QTest::mouseClick(shown->Cmd_Exit_Image, Qt::LeftButton);
        QVERIFY(shown->Image_Sodo->pixmap().isNull());
    });
    Modal::show(v);
    QTRY_VERIFY(!Windows::find<Frm_HienSodo>());
}

void TestViewers::pictureViewerShowsALargePictureWhole()
{
    auto *v = Windows::get<Frm_HienSodo>();
    // Larger than the view both ways. In a view of 401 by 435 the width decides, and the picture
    // comes to about 401 by 267.
    QImage large(1200, 800, QImage::Format_RGB32);
    large.fill(Qt::red);
    const QString file = QDir(m_dir.path()).filePath(QStringLiteral("lon.bmp"));
    QVERIFY(large.save(file, "BMP"));
    v->loadPicture(file);
    const QSize view = v->Image_Sodo->size();
    const QSize shown = v->Image_Sodo->pixmap().size();
    QVERIFY(shown.width() <= view.width() && shown.height() <= view.height());
    // One side has to fill the view exactly, or the picture was made smaller than needed.
    QVERIFY2(shown.width() == view.width() || shown.height() == view.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(shown.width()).arg(shown.height()).arg(view.width()).arg(view.height())));
    // The proportions compared without dividing: 401 * 800 - 267 * 1200 = 400. The 1200 allowed is
    // worth one pixel of height, which covers the rounding.
    QVERIFY(qAbs(shown.width() * 800 - shown.height() * 1200) <= 1200);

    // A larger view shows it larger, never beyond its own size.
    v->resize(2000, 1600);
    QVERIFY(v->Image_Sodo->pixmap().width() >= shown.width());
    QVERIFY(v->Image_Sodo->pixmap().width() <= 1200);
    // Never shown through Modal::show, so the test closes it itself.
    v->close();
}

void TestViewers::pictureViewerMissingFile()
{
    auto *v = Windows::get<Frm_HienSodo>();
    MessageScript messages;
    const int err = TrapPicture(QStringLiteral("mat.bmp"), [&] { v->loadPicture(QStringLiteral("mat.bmp")); });
    QCOMPARE(err, ErrorNumber::FileNotFound);
    QCOMPARE(messages.count(), 1);
    // A failed load must leave the view empty.
    QVERIFY(v->Image_Sodo->pixmap().isNull());
}

QTEST_MAIN(TestViewers)
#include "tst_viewers.moc"
