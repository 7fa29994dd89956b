#pragma once

#include "ConversionChild.h"
#include "OldDatabase.h"

#include <QString>

// The program converts an old file in a child process, `dayhoc-tool
// import-mdb` beside it, under the bounds of ConversionChild, with a progress
// window from which the user can stop it.
namespace ConversionProcess {

using Limits = ConversionChild::Limits;

// The converter the program hands to OldDatabase: runs `tool import-mdb OLD NEW
// --refusals-only`, shows that it works and lets the user stop it. Throws
// AppError, naming the file and the log, when the child fails, runs out of
// time or memory, or is stopped.
OldDatabase::Converter converter(const QString &toolPath, Limits limits = {});

} // namespace ConversionProcess
