#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QFile;
class QIODevice;

// The one way the program and its tools write a file: into a new file beside
// the target, every write checked, flushed and synced, then renamed over the
// target and the folder synced. A failure at any step removes the new file and
// leaves the old one as it was; a crash leaves at most a hidden ".name.XXXXXX"
// file beside it, never half a target.
namespace FileWriter {

enum class Target {
    Export,  // a file for people or other programs: never written over a database
    Database // a database copy (backups, restore): may replace a database file
};

// Why `path` may not be written, in words for the user; "" when it may. Refused:
// a link, anything that is not a regular file, a missing folder, and (for an
// export) a file that holds a database, SQLite or Jet.
QString refusal(const QString &path, Target target = Target::Export);

// Writes `bytes` as the whole new content of `path`. Throws AppError (nothing
// replaced) when the target is refused or any step fails.
void write(const QString &path, const QByteArray &bytes, Target target = Target::Export);

// As write, the content made by `fill` through a device (a PDF painter, a stream).
// A write error of the device fails the whole write even when `fill` ignores it.
void writeDevice(const QString &path, const std::function<void(QIODevice &)> &fill, Target target = Target::Export);

// As write, the content made by `fill` into a file named by path (libxlsxwriter,
// SQLite's backup). The file exists, empty, when `fill` is called; it must be
// whole and closed when `fill` returns.
void writeNamed(const QString &path, const std::function<void(const QString &temporary)> &fill,
                Target target = Target::Export);

// A copy of the file `from` as the new content of `path`.
void copy(const QString &from, const QString &path, Target target = Target::Export);

// Why a file could not be opened or read, in the user's words (never the
// system's English): missing, a folder, no right to read it, or a read error.
QString readFailure(const QFile &file);

// True when the file's first bytes are those of an SQLite or a Jet database.
bool holdsDatabase(const QString &path);

// Tests stop a write between its steps by throwing from this hook.
enum class Step {
    Filled, // the new file holds the content, not yet synced
    Synced, // the new file is on the disk, the target untouched
    Renamed // the new file has taken the target's name, the folder not yet synced
};
void setStepHook(std::function<void(Step)> hook);

} // namespace FileWriter
