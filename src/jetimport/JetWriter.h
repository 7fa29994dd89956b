#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

// Writes the rows brought across from an old file into a new database file.
namespace JetWriter {

// The rows of one of our tables, each with every column in order, texts in
// their stored form.
struct Rows {
    QString table;
    std::vector<QVariantList> values;
};

// Makes the new file (which must not exist) with our schema and writes every
// table's rows in one transaction. On any failure the new file is removed and
// AppError is thrown.
void write(const QString &newPath, const std::vector<Rows> &tables);

} // namespace JetWriter
