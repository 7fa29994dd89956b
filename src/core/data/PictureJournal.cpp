#include "PictureJournal.h"

#include "AppError.h"
#include "Database.h"
#include "Server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray heading = "dayhoc picture journal";

QString journalOf(const QString &databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral("-pictures");
}

// Only a plain name of the database's own folder is ever removed, whatever
// the journal says.
bool plainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

void syncFolderOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

PictureJournal::PictureJournal(const QString &databasePath)
    : m_database(Database::key(databasePath)), m_folder(Database::folderOf(databasePath))
{
    if (Server::isServer(databasePath))
        return;
    m_journal = journalOf(databasePath);
    m_count = commitCount(databasePath);
}

PictureJournal::~PictureJournal()
{
    // Without committed() or abandon() the copy never finished: the journal
    // stays for the next open to settle.
    if (m_fd >= 0)
        ::close(m_fd);
}

quint32 PictureJournal::commitCount(const QString &databasePath)
{
    QFile file(databasePath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return 0;
    return quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16 | quint32(quint8(bytes[2])) << 8
        | quint32(quint8(bytes[3]));
}

// The journal is a log the copy adds to, each line synced before the file it
// names is made; it is never a user's file, so it is appended to in place.
void PictureJournal::append(const QByteArray &line)
{
    const QByteArray bytes = line + '\n';
    if (::write(m_fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(m_fd) != 0)
        throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không ghi được tệp %1: %2")
                                                      .arg(m_journal, QString::fromLocal8Bit(std::strerror(errno))));
}

void PictureJournal::add(const QString &filePath)
{
    if (m_journal.isEmpty()) {
        m_names << QFileInfo(filePath).fileName();
        return;
    }
    if (m_fd < 0) {
        settle(m_database); // what an earlier copy left
        m_fd = ::open(QFile::encodeName(m_journal).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0)
            throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không ghi được tệp %1: %2")
                                                          .arg(m_journal, QString::fromLocal8Bit(std::strerror(errno))));
        append(heading);
        append(QByteArray::number(m_count));
        syncFolderOf(m_journal);
    }
    m_names << QFileInfo(filePath).fileName();
    append(m_names.last().toUtf8());
}

void PictureJournal::committed()
{
    if (m_fd >= 0) {
        ::unlink(QFile::encodeName(m_journal).constData());
        ::close(m_fd);
        m_fd = -1;
    }
    m_names.clear();
}

void PictureJournal::abandon()
{
    const QDir folder(m_folder);
    for (const QString &name : std::as_const(m_names))
        QFile::remove(folder.filePath(name));
    committed();
}

void PictureJournal::settle(const QString &databasePath)
{
    const QString journal = journalOf(databasePath);
    const int fd = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // A copy that is still at work holds the lock: its journal is its own.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    QFile file;
    QList<QByteArray> lines;
    if (file.open(fd, QIODevice::ReadOnly))
        lines = file.readAll().split('\n');
    bool counted = false;
    const quint32 count = lines.value(1).toUInt(&counted);
    if (lines.value(0) == heading && counted && count == commitCount(databasePath)) {
        const QDir folder = QFileInfo(databasePath).absoluteDir();
        for (qsizetype i = 2; i < lines.size(); ++i) {
            const QString name = QString::fromUtf8(lines[i]);
            if (plainName(name) && QFileInfo(folder.filePath(name)).isFile())
                QFile::remove(folder.filePath(name));
        }
    }
    ::unlink(QFile::encodeName(journal).constData());
    file.close();
    ::close(fd);
}
