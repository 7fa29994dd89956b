/*
 * Drives an ImageView with real files: a picture is written to disk, named with setImage and
 * loaded by display, and then its pixels, its rectangle or the error number are checked. Before
 * each test the process moves into a temporary folder and afterwards back again, so bare file
 * names resolve there. Two further tests cover the mouse signals and the geometry in twips, which
 * need no file.
 */
#include "AppError.h"
#include "ImageView.h"
#include "Twips.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The error display() throws, or 0.
int displayError(ImageView &view)
{
    // Only an AppError becomes a number; another exception leaves this function and fails the
    // test.
    try {
        view.display();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TestImageView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bareNameInCurrentFolder();
    void fullPath();
    void missingFileIs53_data();
    void missingFileIs53();
    void corruptPictureHasItsOwnError_data();
    void corruptPictureHasItsOwnError();
    void fitting_data();
    void fitting();
    void clearDisplay();
    void clickAndMouseMove();
    void twipsGeometry();

private:
    void writeBitmap(const QString &name, QSize size);

    // One folder serves the whole run, so files stay from test to test and a later p.bmp replaces
    // the earlier one.
    QTemporaryDir m_dir;
    QString m_previous;
};

// The current folder belongs to the whole process, so it is noted before the change; cleanup has
// no other way to find it again.
void TestImageView::init()
{
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

void TestImageView::cleanup()
{
    QDir::setCurrent(m_previous);
}

// A failed QVERIFY returns from this helper only: the calling test is marked as failed but runs on
// without the file.
void TestImageView::writeBitmap(const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 255));
    QVERIFY(image.save(QDir(m_dir.path()).filePath(name), "BMP"));
}

// Width and height differ, so swapping them would be noticed.
void TestImageView::bareNameInCurrentFolder()
{
    writeBitmap(QStringLiteral("Sodolieu.bmp"), QSize(20, 10));
    ImageView view;
    view.setImage(QStringLiteral("Sodolieu.bmp"));
    QCOMPARE(displayError(view), 0);
    QVERIFY(view.hasPicture());
    QCOMPARE(view.picture().size(), QSize(20, 10));
}

// The picture lies in a second folder that is not the current one, so only its full path can lead
// to it.
void TestImageView::fullPath()
{
    QTemporaryDir other;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = QDir(other.path()).filePath(QStringLiteral("hinh.bmp"));
    QVERIFY(image.save(path, "BMP"));
    ImageView view;
    view.setImage(path);
    QCOMPARE(displayError(view), 0);
    QCOMPARE(view.picture().pixel(0, 0), qRgb(255, 0, 0));
}

// An empty name and a folder count as missing files. The "." does exist, so a mere check that the
// path exists would not be enough.
void TestImageView::missingFileIs53_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("absent file") << "khong_co.bmp";
    QTest::newRow("empty name") << "";
    QTest::newRow("a folder") << ".";
    QTest::newRow("absent full path") << "/no/such/folder/hinh.bmp";
}

void TestImageView::missingFileIs53()
{
    QFETCH(QString, name);
    ImageView view;
    view.setImage(name);
    QCOMPARE(displayError(view), ErrorNumber::FileNotFound);
    QVERIFY(!view.hasPicture());
}

void TestImageView::corruptPictureHasItsOwnError_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    // The length is given because the bytes contain zeros; without it the array would end before
    // the first of them.
    QTest::newRow("truncated bitmap header") << QByteArray("BM\x36\x00\x00\x00\x00\x00", 8);
    QByteArray huge("BM");
    huge += QByteArray::fromHex("36000000000000003600000028000000ffffff7fffffff7f0100180000000000");
    huge += QByteArray(32, '\0');
    QTest::newRow("absurd dimensions") << huge;
}

// The file exists, so the error must be InvalidPicture and not FileNotFound, and no half-read
// picture may remain.
void TestImageView::corruptPictureHasItsOwnError()
{
    QFETCH(QByteArray, content);
    QFile f(QStringLiteral("hong.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing flushes the bytes to disk before the view reads them.
    f.close();
    ImageView view;
    view.setImage(QStringLiteral("hong.bmp"));
    QCOMPARE(displayError(view), ErrorNumber::InvalidPicture);
    QVERIFY(!view.hasPicture());
}

// Pictures are only ever shrunk, and keep their proportions: 400 x 100 in a 200 x 100 view is
// halved to 200 x 50, and 100 x 400 is quartered to 25 x 100.
void TestImageView::fitting_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("smaller: own size") << QSize(40, 30) << QSize(200, 100) << QSize(40, 30);
    QTest::newRow("wider: scaled to the width") << QSize(400, 100) << QSize(200, 100) << QSize(200, 50);
    QTest::newRow("taller: scaled to the height") << QSize(100, 400) << QSize(200, 100) << QSize(25, 100);
    QTest::newRow("exact size") << QSize(200, 100) << QSize(200, 100) << QSize(200, 100);
}

void TestImageView::fitting()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, view);
    writeBitmap(QStringLiteral("p.bmp"), picture);
    ImageView v;
    v.resize(view);
    v.setImage(QStringLiteral("p.bmp"));
    v.display();
    // QTEST fetches the "shown" column itself, so there is no QFETCH for it.
    QTEST(v.pictureRect().size(), "shown");
    QCOMPARE(v.pictureRect().topLeft(), QPoint(0, 0));
    v.show();
    // Grabbing the widget makes it paint, so the drawing code runs as well.
    QVERIFY(!v.grab().isNull());
}

void TestImageView::clearDisplay()
{
    writeBitmap(QStringLiteral("p.bmp"), QSize(10, 10));
    ImageView view;
    view.setImage(QStringLiteral("p.bmp"));
    view.display();
    view.clearDisplay();
    QVERIFY(!view.hasPicture());
    QVERIFY(view.pictureRect().isNull());
    // The file stays set, so displaying again shows it again.
    view.display();
    QVERIFY(view.hasPicture());
}

// Arguments 2 and 3 of mouseMoved are x and y in twips, so the pixels are converted before
// comparing. The move may arrive late, hence the retry, and the last signal is taken because the
// click can cause earlier ones.
void TestImageView::clickAndMouseMove()
{
    ImageView view;
    view.resize(100, 100);
    view.show();
    QSignalSpy clicks(&view, &ImageView::clicked);
    QSignalSpy moves(&view, &ImageView::mouseMoved);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QCOMPARE(clicks.size(), 1);
    QTest::mouseMove(&view, QPoint(30, 45));
    QTRY_VERIFY(!moves.isEmpty());
    QCOMPARE(moves.last()[2].toInt(), Twips::fromPixels(30));
    QCOMPARE(moves.last()[3].toInt(), Twips::fromPixels(45));
}

// The expected values go through the same Twips conversion, so the test does not depend on the
// screen's resolution.
void TestImageView::twipsGeometry()
{
    QWidget parent;
    ImageView view(&parent);
    view.placeTwips(90, 360, 2985, 1455);
    QCOMPARE(view.geometry(), Twips::rect(90, 360, 2985, 1455));
    view.setWidthTwips(5970);
    view.setHeightTwips(2910);
    QCOMPARE(view.size(), Twips::size(5970, 2910));
}

QTEST_MAIN(TestImageView)
#include "tst_imageview.moc"
