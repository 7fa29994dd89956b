#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QFileSystemWatcher;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QWidget;

// The pattern of the picture file lists, and what the file name box shows while
// no file is chosen.
inline const QString PicturePattern = QStringLiteral("*.bmp");

// A folder and a file name joined by one separator: none is added when the
// folder (blanks removed) already ends with one, as a drive or file-system root does.
QString JoinFolderPath(const QString &folder, const QString &fileName);

// The full path of the picture named in a file name box: "" while the box (blanks
// removed) holds the pattern or nothing, else the folder joined to the box's text.
QString ChosenPicturePath(const QString &folder, const QString &fileNameBox);

// The object names a window gives the four controls.
struct FolderBrowserNames {
    QString fileNameBox = QStringLiteral("Text_FileName");
    QString fileList = QStringLiteral("File");
    QString folderList = QStringLiteral("Dir");
    QString driveList = QStringLiteral("Drive");
};

// The picture choosers' set of four controls: a file name box, a list of the
// pictures of the current folder, a folder list and a drive list. Each window
// places them and gives them its own object names; the browser keeps them in
// step: a click in the file list puts the file's name in the box, a new folder
// refills the file list and resets the box to the pattern, and a new drive moves
// the folder list to it, or, when the drive cannot be read, says so and returns
// to the drive of the current folder.
class FolderBrowser : public QObject {
    Q_OBJECT
public:
    using Names = FolderBrowserNames;

    // The drives offered: the roots of the mounted volumes.
    using DriveSource = std::function<QStringList()>;

    // Creates the four controls as children of `parent`, in `startFolder` (the
    // current directory when empty).
    explicit FolderBrowser(QWidget *parent, const Names &names = Names{}, const QString &startFolder = {},
                           DriveSource drives = {});

    QLineEdit *fileNameBox() const { return m_fileNameBox; }
    QListWidget *fileList() const { return m_fileList; }
    QListWidget *folderList() const { return m_folderList; }
    QComboBox *driveList() const { return m_driveList; }

    // The folder that the folder and file lists show.
    QString folder() const { return m_folder; }
    // Moves both lists to a folder. Throws AppError when it cannot be read; the
    // lists then stay where they were.
    void setFolder(const QString &folder);
    // Reads the current folder again (a picture may have been saved meanwhile);
    // the file chosen stays chosen. The browser does so by itself whenever the
    // folder's files change.
    void refresh();

    // The full path of the picture in the name box, "" when none (see ChosenPicturePath).
    QString chosenPath() const;
    // Puts the pattern back into the name box.
    void resetFileName();

    // The drive whose root holds a folder: the longest root of the list that contains it.
    static QString driveOf(const QString &folder, const QStringList &roots);
    // The roots of the mounted volumes.
    static QStringList mountedDrives();

signals:
    void fileClicked(const QString &fileName);
    void folderChanged(const QString &folder);
    void driveChanged(const QString &root);

private:
    void fillDrives();
    void showFolder(const QString &folder);
    void selectDriveOf(const QString &folder);
    void fileClick(QListWidgetItem *item);
    void folderActivated(QListWidgetItem *item);
    void driveChange(int index);

    QLineEdit *m_fileNameBox;
    QListWidget *m_fileList;
    QListWidget *m_folderList;
    // Follows the shown folder, so that a picture saved there meanwhile (from
    // the paint program) is listed when the teacher comes back.
    QFileSystemWatcher *m_watcher;
    QComboBox *m_driveList;
    DriveSource m_drives;
    QString m_folder;
};
