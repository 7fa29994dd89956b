#pragma once

#include <QString>

#include <stop_token>

// Moving a school's database between a file and a server, whole: every table's
// rows with their row identity (and so their stored order), the stored texts as
// they are, byte for byte.
namespace ServerTransfer {

// Puts a whole file up, in one transaction on the server. A server that holds
// rows already is refused unless `replace`, which then takes the file's rows in
// place of all of them. The pictures and report files of the file's folder go
// up with them (ServerFiles), each one taking the place of the server's file of
// its name. Returns the number of rows put up.
qint64 push(const QString &file, const QString &server, bool replace);

// Puts a whole file in place of every row of the server, as push with
// `replace`, after bringing what the server held down into the new file
// `keepAs`, both under the server's write lock in one transaction: a write of
// another computer lands before (and is kept) or after, never lost between.
qint64 replaceKeeping(const QString &file, const QString &server, const QString &keepAs);

// Brings a consistent snapshot of the server down into a new file (written
// beside it and renamed into place when whole). An existing file is refused
// unless `replace`. The server's pictures and report files come down into the
// file's folder (those it lacks or holds otherwise). Returns the number of rows
// brought down.
qint64 pull(const QString &server, const QString &file, bool replace);

// Makes `emptyFile` (an empty file the one file writer made) a database with the
// schema and a consistent snapshot of the server's rows; the daily copy and `pull`
// rename it into place when whole. Returns the number of rows. Runs on any
// thread, on connections of its own (the server's database brought up to date
// beforehand by Database::connection). A stop asked from another thread ends
// it at once, a wait on the server included, with AppError.
qint64 fillNew(const QString &server, const QString &emptyFile, std::stop_token stop = {});

} // namespace ServerTransfer
