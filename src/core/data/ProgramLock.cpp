#include "ProgramLock.h"

#include "AppError.h"
#include "Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <unistd.h>

namespace {

const char *const HolderVariable = "DAYHOC_LOCK_HOLDER";

// Whether this process was started by the process that holds the lock, and
// told so by it. The variable alone proves nothing (anyone can set it, and a
// grandchild inherits it): the lock file must name this process's parent, on
// this computer.
bool runsForHolder(const QLockFile &lock)
{
    bool ok = false;
    const qint64 told = qEnvironmentVariable(HolderVariable).toLongLong(&ok);
    if (!ok || told <= 1)
        return false;
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return false;
    const qint64 parent = qint64(::getppid());
    return pid == told && pid == parent && host == QSysInfo::machineHostName();
}

} // namespace

namespace ProgramLock {

QString pathIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("dayhoc.lock"));
}

void handDown(QProcessEnvironment &environment)
{
    environment.insert(QString::fromLatin1(HolderVariable), QString::number(::getpid()));
}

} // namespace ProgramLock

ToolWriteLock::ToolWriteLock(const QString &databaseFile)
{
    const QString folder = Database::folderOf(databaseFile);
    m_lock = std::make_unique<QLockFile>(ProgramLock::pathIn(folder));
    // Only a dead owner makes the lock stale, as for the program itself.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return;
    // A folder where no lock can be written is not one the program runs in.
    if (m_lock->error() != QLockFile::LockFailedError)
        return;
    if (runsForHolder(*m_lock))
        return;
    throw AppError(ErrorNumber::DatabaseLocked,
                   QStringLiteral("Chương trình dayhoc đang chạy trong thư mục %1 và dùng tệp này; "
                                  "hãy đóng chương trình rồi chạy lại lệnh. Chưa ghi gì.")
                       .arg(QDir::toNativeSeparators(folder)));
}

ToolWriteLock::~ToolWriteLock()
{
    if (m_lock->isLocked())
        m_lock->unlock();
}
