/*
 * Checks the picture chooser made of a name box, a file list, a folder list and a drive list. The
 * path helpers are tested as plain text first; then each browser test builds a new window over a
 * small folder tree on disk and acts on the lists by mouse, keys or index. What is checked is that
 * the four parts agree after each action: a choice fills the name box, a new folder resets it to
 * the pattern, and a failed change leaves everything as it was. The tree is shared by all tests,
 * so a test that adds a picture removes it again.
 */
#include "AppError.h"
#include "FolderBrowser.h"
#include "Helpers.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes an empty file; the listing goes by name, so no picture data is needed.
void touchFile(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// The texts in the order shown, so a comparison checks sorting as well as content.
QStringList texts(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Finds a folder by the full path kept in the item's user data, since the shown text need not be
// the path. Gives null when the folder is not listed, which the callers test with QVERIFY.
QListWidgetItem *folderItem(const QListWidget *list, const QString &path)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == path)
            return list->item(i);
    }
    return nullptr;
}

} // namespace

class TestFolderBrowser : public QObject {
    Q_OBJECT

    QTemporaryDir m_drive;
    // A path that is not created, offered as a drive to provoke the error for one that is not
    // ready. It is set in initTestCase, which Qt Test runs before the other tests.
    QString m_missingDrive;

    // Builds a browser over three drives: the root, the temporary folder and the missing one. The
    // list comes from a function, so the tests do not depend on what is mounted on the machine.
    // The two lists are placed side by side because no layout does it here, and the mouse tests
    // need items with a real position.
    FolderBrowser *makeBrowser(QWidget *window, const QString &start)
    {
        const QStringList drives = {QStringLiteral("/"), m_drive.path(), m_missingDrive};
        FolderBrowser::Names names;
        names.fileNameBox = QStringLiteral("Text_Ten");
        names.fileList = QStringLiteral("File1");
        names.folderList = QStringLiteral("Dir1");
        names.driveList = QStringLiteral("Drive1");
        auto *browser = new FolderBrowser(window, names, start, [drives] { return drives; });
        browser->fileList()->setGeometry(0, 0, 200, 300);
        browser->folderList()->setGeometry(200, 0, 200, 300);
        return browser;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_drive.isValid());
        m_missingDrive = m_drive.path() + QStringLiteral("-not-mounted");
        // Makes both levels at once, pictures and maps below it.
        QDir(m_drive.path()).mkpath(QStringLiteral("pictures/maps"));
        touchFile(m_drive.filePath(QStringLiteral("pictures/a.bmp")));
        // The capital ending shows that the picture filter ignores case; notes.txt below must be
        // left out of the listing.
        touchFile(m_drive.filePath(QStringLiteral("pictures/B.BMP")));
        touchFile(m_drive.filePath(QStringLiteral("pictures/notes.txt")));
        touchFile(m_drive.filePath(QStringLiteral("pictures/maps/world.bmp")));
    }

    void joinFolderPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << "/home/gv/hinh" << "a.bmp" << "/home/gv/hinh/a.bmp";
        QTest::newRow("root gets no second separator") << "/" << "a.bmp" << "/a.bmp";
        // Paths stored with a Windows drive are still joined: the backslash counts as a separator,
        // so no slash is added after it.
        QTest::newRow("drive root of an older path") << "C:\\" << "a.bmp" << "C:\\a.bmp";
        QTest::newRow("folder ending with a separator") << "/media/usb/" << "a.bmp" << "/media/usb/a.bmp";
        // The blank at the end stays in the path, but the separator before it is still seen and no
        // second one is added.
        QTest::newRow("separator before trailing blanks") << "/media/usb/ " << "a.bmp" << "/media/usb/ a.bmp";
    }

    void joinFolderPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(JoinFolderPath(folder, name), path);
    }

    void chosenPicturePath_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("path");
        // A box that still shows the pattern means that nothing is chosen, so the path is empty,
        // the same as for an empty or blank box.
        QTest::newRow("pattern") << "*.bmp" << "";
        QTest::newRow("pattern with blanks") << "  *.bmp " << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("file") << "map.bmp" << "/home/gv/map.bmp";
    }

    void chosenPicturePath()
    {
        QFETCH(QString, box);
        QFETCH(QString, path);
        QCOMPARE(ChosenPicturePath(QStringLiteral("/home/gv"), box), path);
    }

    void storedPathsGiveTheirFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder") << "/home/gv/hinh";
        QTest::newRow("root") << "/";
        QTest::newRow("older drive") << "D:\\Pictures";
    }

    void storedPathsGiveTheirFileName()
    {
        QFETCH(QString, folder);
        // Joining and splitting must undo each other, whichever separator the folder uses.
        QCOMPARE(FileNameOf(JoinFolderPath(folder, QStringLiteral("map.bmp"))), QStringLiteral("map.bmp"));
    }

    void driveOfTakesTheLongestRoot()
    {
        // The roots overlap on purpose: / fits every path, and /media/usb is also the beginning of
        // /media/usb2 as text. The longest fitting root has to win, otherwise everything would
        // belong to /.
        const QStringList roots = {QStringLiteral("/"), QStringLiteral("/media/usb"), QStringLiteral("/media/usb2")};
        QCOMPARE(FolderBrowser::driveOf(QStringLiteral("/media/usb/hinh"), roots), QStringLiteral("/media/usb"));
        QCOMPARE(FolderBrowser::driveOf(QStringLiteral("/media/usb2"), roots), QStringLiteral("/media/usb2"));
        QCOMPARE(FolderBrowser::driveOf(QStringLiteral("/home"), roots), QStringLiteral("/"));
    }

    void startsWithThePicturesOfItsFolder()
    {
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        // The parts must be reachable under the object names given in makeBrowser, as code that
        // looks them up in the window expects.
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Text_Ten")), browser->fileNameBox());
        QCOMPARE(window.findChild<QListWidget *>(QStringLiteral("File1")), browser->fileList());
        QCOMPARE(window.findChild<QListWidget *>(QStringLiteral("Dir1")), browser->folderList());
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("Drive1")), browser->driveList());
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("*.bmp"));
        // Sorted without regard to case: by character code the capital B would come before a.
        QCOMPARE(texts(browser->fileList()), (QStringList{QStringLiteral("a.bmp"), QStringLiteral("B.BMP")}));
        QCOMPARE(browser->folder(), m_drive.filePath(QStringLiteral("pictures")));
        // The start folder lies under / too; the drive shown is the longer root.
        QCOMPARE(browser->driveList()->currentData().toString(), m_drive.path());
        QVERIFY(folderItem(browser->folderList(), m_drive.filePath(QStringLiteral("pictures/maps"))));
        QVERIFY(browser->chosenPath().isEmpty());
    }

    void clickingAFileNamesIt()
    {
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        QSignalSpy clicked(browser, &FolderBrowser::fileClicked);
        QListWidget *files = browser->fileList();
        window.show();
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("B.BMP"));
        // A click both changes the current item and clicks it, yet it must be reported once.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("B.BMP"));
        QCOMPARE(browser->chosenPath(), m_drive.filePath(QStringLiteral("pictures/B.BMP")));
    }

    // The arrow keys move the choice as the mouse does: the name box and the
    // chosen path follow the highlighted file.
    void arrowKeysChooseTheFile()
    {
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        QSignalSpy clicked(browser, &FolderBrowser::fileClicked);
        QListWidget *files = browser->fileList();
        window.show();
        // Starts on row 0, which gives the list its current item for the arrow keys and the first
        // of the two signals counted below.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("a.bmp"));
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("B.BMP"));
        QCOMPARE(browser->chosenPath(), m_drive.filePath(QStringLiteral("pictures/B.BMP")));
        // One signal from the click and one from the Down key.
        QCOMPARE(clicked.count(), 2);
        QTest::keyClick(files, Qt::Key_Up);
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("a.bmp"));
        // Only the highlight, without a choice, names nothing.
        browser->resetFileName();
        // NoUpdate moves the current item without selecting it, as when a list gets its focus
        // frame. This must not count as a choice, so the pattern stays in the box.
        files->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("*.bmp"));
    }

    // A picture saved into the shown folder meanwhile (from the paint program)
    // is listed without any action, and the chosen file stays chosen.
    void aPictureSavedMeanwhileIsListed()
    {
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        QListWidget *files = browser->fileList();
        window.show();
        // Choosing from code names the file too, and gives the later refresh a choice it could
        // lose.
        files->setCurrentRow(1);
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("B.BMP"));
        const QString painted = m_drive.filePath(QStringLiteral("pictures/ve.bmp"));
        QImage(4, 4, QImage::Format_RGB32).save(painted, "BMP");
        // The change on disk is noticed through the event loop, so the comparison is repeated
        // until it holds or its time runs out. A plain comparison here would run too early.
        QTRY_COMPARE(texts(files), (QStringList{"a.bmp", "B.BMP", "ve.bmp"}));
        // Refreshing the list must bring back the choice by name; without that, the current item
        // and the name box would fall out of step.
        QCOMPARE(files->currentItem()->text(), QStringLiteral("B.BMP"));
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("B.BMP"));
        QFile::remove(painted);
        // Removal is followed as well, and the folder is back to its two pictures for the tests
        // after this one.
        QTRY_COMPARE(texts(files), (QStringList{"a.bmp", "B.BMP"}));
    }

    // A file name longer than its list is shown whole under the mouse.
    void aLongFileNameShowsWholeInAToolTip()
    {
        const QString longName = QStringLiteral("hinh ve so do mach dien ba pha cho lop muoi mot.bmp");
        const QString path = m_drive.filePath(QStringLiteral("pictures/") + longName);
        // Saved before the browser is built, so the file is in its first listing.
        QImage(4, 4, QImage::Format_RGB32).save(path, "BMP");
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        QListWidget *files = browser->fileList();
        // At 120 pixels the long name cannot fit, which is the condition for the tooltip.
        files->resize(120, 200);
        window.show();
        const auto items = files->findItems(longName, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const QPoint at(30, files->visualItemRect(items.first()).center().y());
        // The help event is sent directly to the viewport instead of waiting for the mouse to
        // rest. It carries the position twice: in the viewport, to find the item, and on the
        // screen, to place the tip.
        QHelpEvent help(QEvent::ToolTip, at, files->viewport()->mapToGlobal(at));
        QApplication::sendEvent(files->viewport(), &help);
        // If no tip is shown, an empty text is compared, so the test fails with the missing name
        // in its message.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), longName);
        QToolTip::hideText();
        QFile::remove(path);
    }

    void changingTheFolderMovesTheFilesAndResetsTheName()
    {
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        QSignalSpy changed(browser, &FolderBrowser::folderChanged);
        // Puts a name in the box first, so that its return to the pattern can be seen.
        browser->fileNameBox()->setText(QStringLiteral("a.bmp"));
        QListWidget *dirs = browser->folderList();
        window.show();
        QListWidgetItem *maps = folderItem(dirs, m_drive.filePath(QStringLiteral("pictures/maps")));
        QVERIFY(maps);
        QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, dirs->visualItemRect(maps).center());
        // A double click opens the folder. Together with the single click before it, it must give
        // one folderChanged, not two.
        QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, dirs->visualItemRect(maps).center());
        QCOMPARE(browser->folder(), m_drive.filePath(QStringLiteral("pictures/maps")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(texts(browser->fileList()), QStringList{QStringLiteral("world.bmp")});
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("*.bmp"));
        // The way back up is in the list too.
        QVERIFY(folderItem(browser->folderList(), m_drive.filePath(QStringLiteral("pictures"))));
        // The folders above are listed up to the drive's root, so the user can leave a folder
        // through the same list.
        QVERIFY(folderItem(browser->folderList(), m_drive.path()));
    }

    void aMissingFolderIsRefusedAndTheListsStay()
    {
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        // The folder is checked before anything is changed: after the exception the old folder and
        // its two pictures are still there.
        QVERIFY_THROWS_EXCEPTION(AppError, browser->setFolder(m_drive.filePath(QStringLiteral("gone"))));
        QCOMPARE(browser->folder(), m_drive.filePath(QStringLiteral("pictures")));
        QCOMPARE(browser->fileList()->count(), 2);
    }

    void aDriveMovesTheFolderListToItsRoot()
    {
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        QSignalSpy drive(browser, &FolderBrowser::driveChanged);
        MessageScript messages;
        // Changing the index from code sends the same signal as a choice by the user, so the
        // browser's own handling runs.
        browser->driveList()->setCurrentIndex(browser->driveList()->findData(QStringLiteral("/")));
        // No message means that the drive could be read; the error case is in the next test.
        QCOMPARE(messages.count(), 0);
        QCOMPARE(browser->folder(), QStringLiteral("/"));
        QCOMPARE(drive.count(), 1);
        QCOMPARE(browser->fileNameBox()->text(), QStringLiteral("*.bmp"));
    }

    void aDriveThatCannotBeReadIsReportedAndLeft()
    {
        QWidget window;
        FolderBrowser *browser = makeBrowser(&window, m_drive.filePath(QStringLiteral("pictures")));
        QSignalSpy drive(browser, &FolderBrowser::driveChanged);
        MessageScript messages;
        // The box already shows the missing drive when the browser tries to read it, so a failure
        // has to set the box back.
        browser->driveList()->setCurrentIndex(browser->driveList()->findData(m_missingDrive));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Sai thư mục/ ổ đĩa"));
        // Compared character by character, including the double blanks and the ampersand.
        QCOMPARE(messages.last().text, QStringLiteral("Lỗi  68:  ổ đĩa không sẵn sàng &  !"));
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        // Drive and folder are back to what they were, and no driveChanged is sent, so a listener
        // does not hear of a drive that was not entered.
        QCOMPARE(browser->driveList()->currentData().toString(), m_drive.path());
        QCOMPARE(browser->folder(), m_drive.filePath(QStringLiteral("pictures")));
        QCOMPARE(drive.count(), 0);
    }

    void theMountedVolumesIncludeTheRoot()
    {
        // Asks the real system instead of the fixed list. The root is mounted on any running
        // Linux, so it is the one entry that can be relied on.
        QVERIFY(FolderBrowser::mountedDrives().contains(QStringLiteral("/")));
    }
};

QTEST_MAIN(TestFolderBrowser)
#include "tst_folderbrowser.moc"
