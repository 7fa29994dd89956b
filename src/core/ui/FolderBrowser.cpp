/*
 * Links a file name box, a file list, a folder list and a drive list around one current folder,
 * m_folder. Choosing a folder or a drive leads to setFolder(), which checks the folder, refills
 * the lists through showFolder(), resets the name box and announces the change. A change on disk
 * goes through refresh() instead, which refills the lists but leaves the name box alone. Signals
 * are blocked while the lists are filled, so that filling does not run the click and change
 * handlers.
 */
#include "FolderBrowser.h"

#include "AppError.h"
#include "ErrorTrap.h"
#include "ItemToolTips.h"
#include "Messages.h"
#include "Numbers.h"
#include "WaitPointer.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace {

bool endsWithSeparator(const QString &text)
{
    return text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'));
}

QString absoluteFolder(const QString &folder)
{
    // Folders are compared as text later on, so "/a/b/../c/" has to become "/a/c" first. Symbolic
    // links are not resolved.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool isUnder(const QString &folder, const QString &root)
{
    if (folder == root)
        return true;
    // The closing slash keeps "/media/usb2" from counting as a folder under "/media/usb". A root
    // such as "/" already ends in one.
    const QString prefix = endsWithSeparator(root) ? root : root + QLatin1Char('/');
    return folder.startsWith(prefix);
}

} // namespace

QString JoinFolderPath(const QString &folder, const QString &fileName)
{
    if (endsWithSeparator(folder.trimmed()))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

QString ChosenPicturePath(const QString &folder, const QString &fileNameBox)
{
    // An empty box or the untouched pattern means that no file is chosen. Trimming serves this
    // test only; the path is built from the box's text as it stands.
    const QString name = fileNameBox.trimmed();
    if (name.isEmpty() || name == PicturePattern)
        return QString();
    return JoinFolderPath(folder, fileNameBox);
}

// The widgets become children of the parent, the watcher a child of this object. An empty `drives`
// falls back to mountedDrives().
FolderBrowser::FolderBrowser(QWidget *parent, const Names &names, const QString &startFolder, DriveSource drives)
    : QObject(parent), m_fileNameBox(new QLineEdit(parent)), m_fileList(new QListWidget(parent)),
      m_folderList(new QListWidget(parent)), m_watcher(new QFileSystemWatcher(this)),
      m_driveList(new QComboBox(parent)),
      m_drives(drives ? std::move(drives) : DriveSource(&FolderBrowser::mountedDrives))
{
    setObjectName(QStringLiteral("FolderBrowser"));
    m_fileNameBox->setObjectName(names.fileNameBox);
    m_fileList->setObjectName(names.fileList);
    m_folderList->setObjectName(names.folderList);
    m_driveList->setObjectName(names.driveList);
    m_fileNameBox->setText(PicturePattern);
    // No window puts a label beside the drive list: it carries its own name,
    // not the value it shows.
    m_driveList->setAccessibleName(QStringLiteral("Ổ đĩa"));
    // Long file and folder names, cut at the list's edge, show whole under the mouse.
    ShowLongItemsInToolTips(m_fileList);
    ShowLongItemsInToolTips(m_folderList);

    // A file is chosen by the mouse or by the arrow keys alike; a click on the
    // chosen file names it again after the box was reset.
    connect(m_fileList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // The item is null when the list loses its current item.
        if (item && item->isSelected())
            Trap([&] { fileClick(item); });
    });
    connect(m_fileList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // After an ordinary click the box already holds the name through the handler above, so
        // fileClicked() is not emitted twice.
        if (item && m_fileNameBox->text() != item->text())
            Trap([&] { fileClick(item); });
    });
    connect(m_folderList, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        Trap([&] { folderActivated(item); });
    });
    connect(m_driveList, &QComboBox::currentIndexChanged, this, [this](int index) {
        Trap([&] { driveChange(index); });
    });

    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &changed) {
        // A late notice about a folder already left is ignored.
        if (changed == m_folder)
            Trap([&] { refresh(); });
    });

    // Comes before setFolder(), because it clears the drive list in which setFolder() then selects
    // an entry.
    fillDrives();
    const QString first = absoluteFolder(startFolder.isEmpty() ? QDir::currentPath() : startFolder);
    // folderChanged() is emitted here before the creator can have connected to it.
    Trap([&] { setFolder(first); });
}

QStringList FolderBrowser::mountedDrives()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        const QString root = volume.rootPath();
        // Files mounted on their own (as containers do) are no drives.
        if (!root.isEmpty() && QFileInfo(root).isDir() && !roots.contains(root))
            roots << root;
    }
    roots.sort();
    return roots;
}

QString FolderBrowser::driveOf(const QString &folder, const QStringList &roots)
{
    // The longest matching root wins: with "/" and "/media/usb" listed, "/media/usb/a" belongs to
    // "/media/usb". If none matches, the system is asked for the folder's volume.
    QString best;
    for (const QString &root : roots) {
        if (isUnder(folder, root) && root.size() > best.size())
            best = root;
    }
    if (best.isEmpty())
        best = QStorageInfo(folder).rootPath();
    return best;
}

void FolderBrowser::fillDrives()
{
    const QSignalBlocker block(m_driveList);
    m_driveList->clear();
    // The text shown has native separators; the root itself goes along as data, which
    // driveChange() and selectDriveOf() work with.
    for (const QString &root : m_drives())
        m_driveList->addItem(QDir::toNativeSeparators(root), root);
}

void FolderBrowser::setFolder(const QString &folder)
{
    // Both checks come before any change, so a refused folder leaves m_folder, the lists and the
    // name box as they were.
    const QString path = absoluteFolder(folder);
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không tìm thấy đường dẫn %1").arg(path));
    if (!QDir(path).isReadable())
        throw AppError(ErrorNumber::DeviceUnavailable, QStringLiteral("Không đọc được thư mục %1").arg(path));
    showFolder(path);
    m_fileNameBox->setText(PicturePattern);
    emit folderChanged(m_folder);
}

void FolderBrowser::refresh()
{
    // Copied as text, because showFolder() deletes the list's items.
    const QString chosen = m_fileList->currentItem() ? m_fileList->currentItem()->text() : QString();
    showFolder(m_folder);
    const auto same = m_fileList->findItems(chosen, Qt::MatchExactly);
    if (!chosen.isEmpty() && !same.isEmpty()) {
        // Blocked so that selecting the file again does not count as a click and overwrite the
        // name box.
        const QSignalBlocker block(m_fileList);
        m_fileList->setCurrentItem(same.first());
    }
}

void FolderBrowser::showFolder(const QString &path)
{
    const QDir dir(path);
    const QStringList files =
        dir.entryList({PicturePattern}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    const QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    // A refresh of the same folder keeps its watch; a new folder replaces the old one, so one
    // folder is watched at a time.
    if (m_folder != path) {
        if (!m_watcher->directories().isEmpty())
            m_watcher->removePaths(m_watcher->directories());
        m_watcher->addPath(path);
    }
    m_folder = path;
    {
        const QSignalBlocker block(m_fileList);
        m_fileList->clear();
        m_fileList->addItems(files);
    }

    // The folder list shows the way down from the drive's root, then the folders inside.
    const QSignalBlocker block(m_folderList);
    m_folderList->clear();
    const QString root = driveOf(path, m_drives());
    QStringList chain;
    // Climbs to the drive's root: "/media/usb/a/b" on "/media/usb" gives "/media/usb",
    // "/media/usb/a", "/media/usb/a/b". The other two conditions end the climb when the root is
    // not met on the way.
    for (QString p = path; ; p = QFileInfo(p).path()) {
        chain.prepend(p);
        if (p == root || QDir(p).isRoot() || QFileInfo(p).path() == p)
            break;
    }
    int depth = 0;
    for (const QString &p : std::as_const(chain)) {
        const QString name = depth == 0 ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, m_folderList);
        // The row's text is indented and shortened, so the full path travels as data for
        // folderActivated().
        item->setData(Qt::UserRole, p);
        ++depth;
    }
    // Has to come before the subfolders are added, while the open folder is still the last row.
    m_folderList->setCurrentRow(m_folderList->count() - 1);
    for (const QString &name : subfolders) {
        auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, m_folderList);
        item->setData(Qt::UserRole, dir.filePath(name));
    }
    selectDriveOf(path);
}

void FolderBrowser::selectDriveOf(const QString &folder)
{
    const QString root = driveOf(folder, m_drives());
    const QSignalBlocker block(m_driveList);
    int index = m_driveList->findData(root);
    // A drive that is not in the list, such as one mounted since it was filled, is added rather
    // than left unselected.
    if (index < 0) {
        m_driveList->addItem(QDir::toNativeSeparators(root), root);
        index = m_driveList->count() - 1;
    }
    m_driveList->setCurrentIndex(index);
}

QString FolderBrowser::chosenPath() const
{
    return ChosenPicturePath(m_folder, m_fileNameBox->text());
}

void FolderBrowser::resetFileName()
{
    m_fileNameBox->setText(PicturePattern);
}

void FolderBrowser::fileClick(QListWidgetItem *item)
{
    if (!item)
        return;
    m_fileNameBox->setText(item->text());
    emit fileClicked(item->text());
}

void FolderBrowser::folderActivated(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    // Activating the folder already open does nothing, so a chosen file name is not reset.
    if (path != m_folder)
        setFolder(path);
}

void FolderBrowser::driveChange(int index)
{
    // The index is -1 when the box has no current entry.
    if (index < 0)
        return;
    const QString root = m_driveList->itemData(index).toString();
    int number = 0;
    {
        // The inner block ends this object's life before a message box can open.
        const WaitPointer wait;
        try {
            const QFileInfo info(root);
            if (!info.exists() || !info.isDir() || !QDir(root).isReadable())
                number = ErrorNumber::DeviceUnavailable;
            else
                setFolder(root);
        } catch (const AppError &e) {
            number = e.number();
        }
    }
    if (number != 0) {
        Messages::notice(QStringLiteral("Lỗi ") + Numbers::SignedNumber(number)
                             + QStringLiteral(":  ổ đĩa không sẵn sàng &  !"),
                         QStringLiteral("Sai thư mục/ ổ đĩa"));
        // The box already shows the refused drive, while m_folder still names the old folder; this
        // takes the box back to that folder's drive without running this handler again.
        selectDriveOf(m_folder);
        return;
    }
    // Follows the folderChanged() from setFolder(), so listeners find the new folder in place.
    emit driveChanged(root);
}
