/*
 * Tests the window in which a teacher gives a frame its picture, from opening it in the workspace
 * to the path stored in Noi_dung. The chosen path is held in AppState.FramePicturePath and reaches
 * the database when the window is closed with Yes, or when the workspace saves or exits. The tests
 * read both places, along with the messages shown, whose answers are queued before the step that
 * asks. Further tests cover starting a paint program, copying a picture into the program folder
 * without overwriting another, and the names found for such copies. On a server the copy's
 * checksum in dayhoc_tep is compared too.
 */
#include "WorkspaceFixture.h"

#include "FolderBrowser.h"
#include "FrmSoanHinh.h"
#include "ImageView.h"
#include "PaintProgram.h"
#include "FileContent.h"
#include "ProgramFolderPicture.h"
#include "ServerFiles.h"
#include "TestServer.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Fixture;

namespace {

// Compared whole with the message, so the leading space and the space before the question mark
// count.
const QString pictureQuestion =
    QStringLiteral(" Bạn có cất (với liều tạo mới) hoặc sửa (với liều sửa) về hình không ?");
// These codes must agree with the ones the fixture makes current: frame 3 for a new frame, which
// has no row at first, and frame 2 for the existing one.
const QString whereNew = QStringLiteral("Ma_mon = 1 AND Ma_chuong_bai = 1 AND Ma_muc = 1 AND Ma_lieu = 3");
const QString whereExisting = QStringLiteral("Ma_mon = 1 AND Ma_chuong_bai = 1 AND Ma_muc = 1 AND Ma_lieu = 2");

QVariant stored(TempDatabase &db, const QString &column, const QString &where)
{
    return db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Noi_dung WHERE ") + where);
}

// One solid colour lets a test recognise the picture by pixel (0, 0) alone. The format is given
// outright, so a name without an extension, such as "b", can be written as well.
void writeColoured(const QString &path, QColor colour)
{
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

FrmSoanHinh *openPicture(MDISoanBai *workspace)
{
    workspace->SSC_Open2->click();
    return Windows::find<FrmSoanHinh>();
}

// Chooses a file of a folder as the teacher does: the folder, then a click on the file.
void choose(FrmSoanHinh *window, const QString &folder, const QString &file)
{
    window->browser->setFolder(folder);
    // Exactly one entry must match; a failed check returns here, before first() is called on an
    // empty list.
    const QList<QListWidgetItem *> found = window->browser->fileList()->findItems(file, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(file));
    QListWidget *list = window->browser->fileList();
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    window->SSC_ChonH->click();
}

// The answer is queued first because the question comes up while the frame is closing. It is the
// surrounding MDI frame that is closed, as when the teacher uses its close button.
void closeWithAnswer(MessageScript &messages, MDISoanBai *workspace, FrmSoanHinh *window, bool yes)
{
    messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
    workspace->frameOf(window)->close();
    settle();
}

} // namespace

class TestPictureWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAuthoringWindows(); }

    // Runs after each data row too, so a window left open by one row is not found by the next.
    void cleanup()
    {
        Windows::closeAll();
        settle();
    }

    // The last row keeps the stored path although nothing can be shown: a missing file gives a
    // message but does not wipe the frame's picture path.
    void openingShowsTheStoredPicture_data()
    {
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("message"); // title of the one message, "" for none
        QTest::newRow("picture in the program folder") << "C:\\Hinh\\toan.bmp" << true << "C:\\Hinh\\toan.bmp" << "";
        QTest::newRow("no picture") << "" << false << "" << "";
        QTest::newRow("missing file") << "C:\\Hinh\\khongco.bmp" << false << "C:\\Hinh\\khongco.bmp"
                                      << "Thông báo lỗi";
    }

    void openingShowsTheStoredPicture()
    {
        QFETCH(QString, storedPath);
        QFETCH(bool, shown);
        QFETCH(QString, held);
        QFETCH(QString, message);
        MessageScript messages;
        MainWindow main;
        // An empty path in the table stands for Null in the column, so the "no picture" row tests
        // a real Null and not an empty string.
        main.db.exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = ? WHERE ") + whereExisting,
                     {storedPath.isEmpty() ? QVariant() : QVariant(storedPath)});
        // A path left from an earlier frame. Opening must replace it, even by an empty one when
        // the frame has no picture.
        AppState.FramePicturePath = QStringLiteral("D:\\other\\earlier.bmp");
        auto *workspace = openExistingFrame(main);
        FrmSoanHinh *window = openPicture(workspace);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Soạn thảo hình một liều"));
        QVERIFY(workspace->frameOf(window)->isMaximized());
        QCOMPARE(AppState.PictureEditorOpen, qint16(1));
        QCOMPARE(AppState.FramePicturePath, held);
        QCOMPARE(window->ImgEdit->hasPicture(), shown);
        QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(messages.last().title, message);
            QVERIFY2(messages.last().text.contains(QStringLiteral("Nên chép File khongco.bmp đến thư mục ")), qPrintable(messages.last().text));
        }
        QCOMPARE(window->browser->fileNameBox()->text(), QStringLiteral("*.bmp"));
        // Canonical paths are compared because a temporary folder can be reached through a
        // symbolic link, which would make equal folders differ as text.
        QCOMPARE(QDir(window->browser->folder()).canonicalPath(), QDir(main.db.folder()).canonicalPath());
    }

    // Follows the held path through three states: empty while the name box has just a pattern, the
    // full path after a file is chosen, and empty again after removal. None of these steps may
    // show a message.
    void choosingAndRemoving()
    {
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        FrmSoanHinh *window = openPicture(workspace);
        window->SSC_ChonH->click(); // the name box still holds the pattern
        QCOMPARE(AppState.FramePicturePath, QString());
        QVERIFY(!window->ImgEdit->hasPicture());
        choose(window, main.db.folder(), QStringLiteral("toan.bmp"));
        QCOMPARE(AppState.FramePicturePath, JoinFolderPath(main.db.folder(), QStringLiteral("toan.bmp")));
        QVERIFY(window->ImgEdit->hasPicture());
        window->SSC_HChon->click();
        QCOMPARE(AppState.FramePicturePath, QString());
        QVERIFY(!window->ImgEdit->hasPicture());
        QCOMPARE(messages.count(), 0);
    }

    // Mode 8 is an existing frame and mode 4 a new one, as the fixture's two openers set them.
    // Each is closed once with Yes and once with No.
    void closingQuestion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("remove"); // "Huỷ bỏ" before closing
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("picture"); // stored afterwards, "<null>" for Null, "<none>" for no row
        QTest::newRow("existing frame: Huỷ bỏ, Yes stores Null") << 8 << true << true << "<null>";
        QTest::newRow("existing frame: No keeps the row") << 8 << true << false << "C:\\Hinh\\toan.bmp";
        QTest::newRow("new frame: Yes makes a row with codes and picture") << 4 << false << true << "chuong1.bmp";
        QTest::newRow("new frame: No writes nothing") << 4 << false << false << "<none>";
    }

    void closingQuestion()
    {
        QFETCH(int, mode);
        QFETCH(bool, remove);
        QFETCH(bool, yes);
        QFETCH(QString, picture);
        MessageScript messages;
        MainWindow main;
        // Gives the row a known picture first, so that No can be seen to keep it and Yes after a
        // removal to clear it.
        main.db.exec(QStringLiteral("UPDATE Noi_dung SET Hinh_anh = 'C:\\Hinh\\toan.bmp' WHERE ") + whereExisting);
        auto *workspace = mode == 8 ? openExistingFrame(main) : openNewFrame(main);
        FrmSoanHinh *window = openPicture(workspace);
        if (remove)
            window->SSC_HChon->click();
        else
            choose(window, main.db.folder(), QStringLiteral("chuong1.bmp"));
        closeWithAnswer(messages, workspace, window, yes);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, pictureQuestion);
        QCOMPARE(AppState.PictureEditorOpen, qint16(0));
        const QString where = mode == 8 ? whereExisting : whereNew;
        const int count = rows(main.db, QStringLiteral("Noi_dung"), where);
        const QVariant v = stored(main.db, QStringLiteral("Hinh_anh"), where);
        const QString got = count == 0 ? QStringLiteral("<none>") : v.isNull() ? QStringLiteral("<null>") : v.toString();
        // A bare name such as "chuong1.bmp" is compared by file name, because the folder before it
        // is temporary. "C:\Hinh\toan.bmp" contains a backslash and is compared whole.
        if (picture.endsWith(QLatin1String(".bmp")) && !picture.contains(QLatin1Char('\\')))
            QCOMPARE(QFileInfo(got).fileName(), picture);
        else
            QCOMPARE(got, picture);
        // Saving the picture of a new frame creates its row with the name still Null, although the
        // workspace was opened with the name "Liều mới".
        if (mode == 4 && yes)
            QVERIFY(stored(main.db, QStringLiteral("Ten_lieu"), where).isNull());
    }

    // Leaving through the workspace's exit button asks its own question once, and the picture
    // window adds none. Yes to that single question must also store the picture chosen just
    // before.
    void exitClosesWithoutAsking()
    {
        MessageScript messages;
        MainWindow main;
        auto *workspace = openExistingFrame(main);
        FrmSoanHinh *window = openPicture(workspace);
        choose(window, main.db.folder(), QStringLiteral("chuong1.bmp"));
        messages.answers = {Messages::Answer::Yes};
        workspace->SSC_ExitST->click();
        settle();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Thoát sửa một liều"));
        QCOMPARE(QFileInfo(stored(main.db, QStringLiteral("Hinh_anh"), whereExisting).toString()).fileName(),
                 QStringLiteral("chuong1.bmp"));
    }

    void paintStartsThePainter_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("started") << true;
        QTest::newRow("no painter: the error box") << false;
    }

    void paintStartsThePainter()
    {
        QFETCH(bool, starts);
        MessageScript messages;
        MainWindow main;
        QTemporaryDir bin;
        QFile painter(QDir(bin.path()).filePath(QStringLiteral("kolourpaint")));
        QVERIFY(painter.open(QIODevice::WriteOnly));
        painter.close();
        // The lookup is for a program, so the empty file needs the execute permission to count as
        // one. It is never run, because the launcher given below just records the name.
        painter.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        QStringList started;
        // Without a painter the search goes to the database folder, where no kolourpaint exists,
        // so the launcher is not reached and the error box must appear.
        PaintProgram::setEnvironment({QStringList{QStringLiteral("kolourpaint")},
                                      starts ? QStringList{bin.path()} : QStringList{main.db.folder()},
                                      [&](const QString &program, const QStringList &) {
                                          started << QFileInfo(program).fileName();
                                          return true;
                                      }});
        auto *workspace = openExistingFrame(main);
        openPicture(workspace)->SSC_HP->click();
        // The launcher refers to the local list "started", so the environment is replaced before
        // this function ends.
        PaintProgram::setEnvironment({});
        QCOMPARE(started, starts ? QStringList{"kolourpaint"} : QStringList{});
        QCOMPARE(messages.count(), starts ? 0 : 1);
        if (!starts)
            QCOMPARE(messages.last().title, QStringLiteral("Thông báo lỗi"));
    }

    // A picture chosen outside the program folder is copied in when the frame is
    // saved; a different picture of the same name there is never overwritten.
    void pictureComesIntoTheProgramFolder_data()
    {
        QTest::addColumn<QString>("already"); // what the program folder holds under that name
        QTest::addColumn<bool>("yes");        // answer to the name-clash question
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<int>("questions");
        // The answer plays no part in the first two rows, where no question is asked. In the last
        // row the stored name is still "hinh.bmp", but the file of that name in the program folder
        // is not the chosen picture.
        QTest::newRow("not there: copied") << "none" << true << "hinh.bmp" << 0;
        QTest::newRow("the same picture: used") << "same" << true << "hinh.bmp" << 0;
        QTest::newRow("another picture, Yes: a free name") << "other" << true << "hinh_2.bmp" << 1;
        QTest::newRow("another picture, No: nothing copied") << "other" << false << "hinh.bmp" << 1;
    }

    void pictureComesIntoTheProgramFolder()
    {
        QFETCH(QString, already);
        QFETCH(bool, yes);
        QFETCH(QString, storedName);
        QFETCH(int, questions);
        MessageScript messages;
        MainWindow main;
        QTemporaryDir elsewhere;
        const QString chosen = QDir(elsewhere.path()).filePath(QStringLiteral("hinh.bmp"));
        // The chosen picture is red and the clashing one green, so the colour tells later which of
        // the two a path leads to.
        writeColoured(chosen, Qt::red);
        const QString inFolder = QDir(main.db.folder()).filePath(QStringLiteral("hinh.bmp"));
        if (already == QLatin1String("same"))
            QVERIFY(QFile::copy(chosen, inFolder));
        else if (already == QLatin1String("other"))
            writeColoured(inFolder, Qt::green);
        // The bytes as they were before saving, empty if the file is not there. They prove below
        // that the folder's own picture was left untouched.
        const QByteArray before = [&] {
            QFile f(inFolder);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        auto *workspace = openExistingFrame(main);
        FrmSoanHinh *window = openPicture(workspace);
        choose(window, elsewhere.path(), QStringLiteral("hinh.bmp"));
        // The window shows the picture from where it lies; copying waits until the frame is saved.
        QCOMPARE(window->ImgEdit->picture().pixelColor(0, 0), QColor(Qt::red));
        messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
        workspace->SSCommand10->click();

        QCOMPARE(messages.count(), questions);
        const QString path = stored(main.db, QStringLiteral("Hinh_anh"), whereExisting).toString();
        QCOMPARE(QFileInfo(path).fileName(), storedName);
        if (already == QLatin1String("other")) {
            QFile f(inFolder);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
            // The second name must exist after Yes and must not after No, so a refused copy leaves
            // no stray file behind.
            QCOMPARE(QFile::exists(QDir(main.db.folder()).filePath(QStringLiteral("hinh_2.bmp"))), yes);
        }
        // Left out for the refused copy, whose path is not expected to lead into the program
        // folder. In the other three rows the stored path must lie there and open as the red
        // picture.
        if (yes || already != QLatin1String("other")) {
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(inFolder).absolutePath());
            QCOMPARE(ImageView::loadPicture(path).pixelColor(0, 0), QColor(Qt::red));
            // On a server the picture is also in its table, for the room's other computers.
            if (TestOnServer()) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(main.db.scalar(QStringLiteral("SELECT tong_kiem FROM dayhoc_tep WHERE ten = '%1'").arg(storedName))
                             .toString(),
                         ServerFiles::checksumOf(f.readAll()));
            }
        } else if (TestOnServer()) {
            // The folder's other picture stays the folder's own: not put up as the chosen one.
            QVERIFY(main.db.scalar(QStringLiteral("SELECT tong_kiem FROM dayhoc_tep WHERE ten = 'hinh.bmp'")).toString()
                    != ServerFiles::checksumOf(before));
        }
        // Saving can change the path, for example to the one ending in hinh_2.bmp, and the held
        // path must follow the stored one.
        QCOMPARE(AppState.FramePicturePath, path);
    }

    // The function is meant for a name already known to clash, so it starts at _2 without trying
    // the plain name: "c.bmp" gives "c_2.bmp" though no such file exists. With a.bmp and a_2.bmp
    // present the next is a_3.bmp, and without an extension the number goes at the end.
    void freePictureNames()
    {
        QTemporaryDir folder;
        for (const char *name : {"a.bmp", "a_2.bmp", "b"})
            writeColoured(QDir(folder.path()).filePath(QLatin1String(name)), Qt::blue);
        QCOMPARE(FreePictureName(folder.path(), QStringLiteral("a.bmp")), QStringLiteral("a_3.bmp"));
        QCOMPARE(FreePictureName(folder.path(), QStringLiteral("b")), QStringLiteral("b_2"));
        QCOMPARE(FreePictureName(folder.path(), QStringLiteral("c.bmp")), QStringLiteral("c_2.bmp"));
    }

    void keptPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("nothing") << "";
        QTest::newRow("an older row's path from another computer") << "C:\\Hinh\\toan.bmp";
    }

    // Called directly, without a window: a path with no file to copy must come back unchanged and
    // without a message, so that saving a frame does not alter or question it.
    void keptPaths()
    {
        QFETCH(QString, path);
        MessageScript messages;
        TempDatabase db;
        QCOMPARE(BringPictureIntoProgramFolder(path), path);
        QCOMPARE(messages.count(), 0);
    }
};

// The test class is declared in this source file, so the code moc generates for its Q_OBJECT has
// to be included after it.
QTEST_MAIN(TestPictureWindow)
#include "tst_picturewindow.moc"
