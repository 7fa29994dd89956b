#pragma once

#include <QLockFile>
#include <QProcessEnvironment>
#include <QString>
#include <memory>

// The lock file a running program holds in its folder, beside its database.
namespace ProgramLock {

// "dayhoc.lock" in the folder.
QString pathIn(const QString &folder);

// What a process that holds a folder's lock puts into the environment of a
// tool it runs on that folder itself (the start-up conversion): the tool then
// works under its parent's lock instead of being refused by it. Only the
// lock's holder can hand it down: the tool checks that its own parent is the
// process the lock file names.
void handDown(QProcessEnvironment &environment);

} // namespace ProgramLock

// Held by a command-line tool while it writes into a database file: while the
// program runs on that file's folder the tool refuses (the program's lists and
// cursors would go stale under it), and while the tool writes the program does
// not start there. Throws AppError naming the folder when the program runs.
// A tool the lock's holder started with the lock handed down works under it.
class ToolWriteLock {
public:
    explicit ToolWriteLock(const QString &databaseFile);
    ~ToolWriteLock();
    ToolWriteLock(const ToolWriteLock &) = delete;
    ToolWriteLock &operator=(const ToolWriteLock &) = delete;

private:
    std::unique_ptr<QLockFile> m_lock;
};
