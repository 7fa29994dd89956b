#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

class Writes;

// Writes the rows brought across from an old file into a new database file.
namespace JetWriter {

// The rows of one of our tables, each with every column in order, texts in
// their stored form.
struct Rows {
    QString table;
    std::vector<QVariantList> values;
};

// Makes the new file (which must not exist) with our schema and runs `fill` in
// one operation on it: a failure leaves no half database. On any exception the
// new file is removed and the exception goes on.
void write(const QString &newPath, const std::function<void(Writes &)> &fill);

// The same for rows already in memory: every table's rows in one transaction.
void write(const QString &newPath, const std::vector<Rows> &tables);

// INSERT INTO table VALUES (?, …) for every column of one of our tables.
QString insertText(const QString &table);

} // namespace JetWriter
