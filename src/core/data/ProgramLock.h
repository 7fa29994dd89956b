#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// The lock file a running program holds in its folder, beside its database.
namespace ProgramLock {

// "dayhoc.lock" in the folder.
QString pathIn(const QString &folder);

} // namespace ProgramLock

// Held by a command-line tool while it writes into a database file: while the
// program runs on that file's folder the tool refuses (the program's lists and
// cursors would go stale under it), and while the tool writes the program does
// not start there. Throws AppError naming the folder when the program runs.
class ToolWriteLock {
public:
    explicit ToolWriteLock(const QString &databaseFile);
    ~ToolWriteLock();
    ToolWriteLock(const ToolWriteLock &) = delete;
    ToolWriteLock &operator=(const ToolWriteLock &) = delete;

private:
    std::unique_ptr<QLockFile> m_lock;
};
