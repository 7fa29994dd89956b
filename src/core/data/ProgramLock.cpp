#include "ProgramLock.h"

#include "AppError.h"
#include "Database.h"

#include <QDir>
#include <QFileInfo>

namespace ProgramLock {

QString pathIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("dayhoc.lock"));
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
