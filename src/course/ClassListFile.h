#pragma once

#include "Csv.h"
#include "StudentList.h"

#include <QString>

// Class lists as spreadsheet files, read into and written from the register of
// a database file.
namespace ClassListFile {

// The text of a class-list file and the reading it was read by (see
// Csv::decode). Throws AppError when the file cannot be read.
Csv::Decoded read(const QString &path, Csv::Encoding encoding = Csv::Encoding::Auto);

// What the list adds to the register of the database.
ListPlan plan(const QString &database, const QString &csvText);

// Adds the rows the plan accepts, as one operation; a code another program
// gave out since the plan was made is left out. Gives how many were added.
int add(const QString &database, const ListPlan &plan);

// Writes every student of the register to the file as UTF-8 with a byte-order
// mark, which Excel needs to read it as UTF-8. Gives how many. Throws AppError
// when the file cannot be written; a file cut short is never left behind.
int write(const QString &database, const QString &path);

} // namespace ClassListFile
