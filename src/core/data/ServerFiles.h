#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The pictures and report files of a course on a server: a table of files by
// name (dayhoc_tep: ten, noi_dung, tong_kiem) beside the rows, so that every
// computer of a room reads the same ones. Each computer keeps its copies in the
// folder working on the server (beside its dayhoc.ini), each one fetched again
// whenever the server's checksum differs from the copy's.
namespace ServerFiles {

// Whether a file of this name goes with the course: a picture or a report file
// (.bmp, .jpg, .png, .gif, .rpt), named plainly (no folder part).
bool carried(const QString &name);

// The checksum the table keeps of a file's bytes.
QString checksumOf(const QByteArray &bytes);

// Where the file `name` of `database` is read: for a file, in the file's folder;
// for a server, in the folder working on it, the server's copy written there
// first when the folder lacks it or holds other bytes. A name the server does
// not hold, or a server that cannot be reached, leaves the folder as it is.
QString localPath(const QString &database, const QString &name);

// Puts the file at `path` into a server's table under its own name (a picture
// a teacher chose); nothing on a file or for a name that is not carried.
void put(const QString &database, const QString &path);

// The same on a connection to a server inside its write transaction, so that
// the file goes in with the rows that name it.
void putWithin(QSqlDatabase &server, const QString &path);

// On a connection to a server inside its write transaction: every carried file
// of `folder` into the table; returns how many.
int putFolder(QSqlDatabase &server, const QString &folder);
// Every file of the table into `folder` (those missing or differing); returns
// the names written.
QStringList bringAll(QSqlDatabase &server, const QString &folder);

} // namespace ServerFiles
