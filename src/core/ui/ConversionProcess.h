#pragma once

#include "OldDatabase.h"

#include <QString>

// The old file's conversion runs in a child process, `dayhoc-tool import-mdb`
// beside the program: the reader of old files meets damaged files that it may
// loop on or crash in, and the program must outlive that with the old file as
// it was. The child gets a time limit and a memory limit; what it says on its
// error stream is kept, bounded, in a log beside the database.
namespace ConversionProcess {

struct Limits {
    int seconds = 180;
    qint64 memoryBytes = qint64(1536) << 20;
    qint64 logBytes = 64 * 1024; // of the error stream: its start and its end
};

// The converter the program hands to OldDatabase: runs `tool import-mdb OLD NEW
// --refusals-only`, shows that it works and lets the user stop it. Throws
// AppError, naming the file and the log, when the child fails, runs out of
// time or memory, or is stopped.
OldDatabase::Converter converter(const QString &toolPath, Limits limits = {});

// The log beside the database: "Database.chuyen-doi.log" for "Database.mdb".
QString logPathFor(const QString &oldFile);

} // namespace ConversionProcess
