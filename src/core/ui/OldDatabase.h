#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A school's old database (a Jet file) found where the program's database
// belongs is offered for conversion at start.
namespace OldDatabase {

// Converts the old file into a new file of our schema that does not exist yet.
// Gives the values that could not come across ("table, row, column" each),
// in which case nothing is written; throws AppError when it fails.
using Converter = std::function<QStringList(const QString &oldFile, const QString &newFile)>;

// The program sets the converter (it links the importer); without one an old
// file is only explained.
void setConverter(Converter converter);

// When the database file is an old Jet file: asks whether to convert it. Yes
// keeps the old file beside it under a new name (never over another file) and
// puts the converted one in its place. Returns false when the program cannot
// open the database and must end (No, or the conversion failed), after saying
// so; true otherwise.
bool offerConversion(const QString &databaseName);

// The name the old file is kept under: the first of Database.old.mdb,
// Database.old2.mdb, … that is free in its folder.
QString keptName(const QString &databaseName);

} // namespace OldDatabase
