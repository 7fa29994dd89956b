#pragma once

#include "Csv.h"
#include "StudentList.h"

#include <QString>
#include <functional>

// Class lists as spreadsheet files, read into and written from the register of
// a database file.
namespace ClassListFile {

// The text of a class-list file and the reading it was read by (see
// Csv::decode). Throws AppError when the file cannot be read.
Csv::Decoded read(const QString &path, Csv::Encoding encoding = Csv::Encoding::Auto);

// What the list adds to the register of the database.
ListPlan plan(const QString &database, const QString &csvText);

// What an import did: why nothing could be read (`error`, nothing added), how
// many students were added and how many lines refused.
struct Imported {
    QString error;
    int added = 0;
    int refused = 0;
};

// Adds the students a class list gives, read a line at a time from the pieces
// of its text, as one operation: every row or none. The lines are planned as
// PlanClassList does, against the codes taken when the operation's lock is
// held; each refused line is given to `refused` as it is met, inside the
// operation (whatever it throws undoes the whole import). The rows are written
// a batch at a time, so that memory does not grow with the list.
Imported import(const QString &database, const std::function<QString()> &pieces,
                const std::function<void(const ListLine &)> &refused = {});

// The same from a file read by `encoding` (see Csv::TextReader). Throws AppError
// when the file cannot be read.
Imported import(const QString &database, const QString &path, Csv::Encoding encoding,
                const std::function<void(const ListLine &)> &refused = {});

// Writes every student of the register to the file as UTF-8 with a byte-order
// mark, which Excel needs to read it as UTF-8. Gives how many. Throws AppError
// when the file cannot be written; a file cut short is never left behind.
int write(const QString &database, const QString &path);

} // namespace ClassListFile
