#pragma once

#include <QList>
#include <QString>

// What each column of our twelve tables takes, by position, as an old file
// fills it.
namespace JetTargets {

enum class Kind {
    Int16,
    Int32,
    Real,
    YesNo,
    Text,     // plain text: kept as its TCVN3 bytes
    RichText, // RTF: kept byte for byte
    Picture,  // a picture's full path, as stored
    Secret,   // a password in its stored form: never shown in a report
    Any,      // never read by the program: kept as it comes
};

struct Column {
    QString name;
    Kind kind;
};

struct Table {
    QString name;
    QList<Column> columns;
};

// Our tables, in the order they are written.
const QList<Table> &tables();

} // namespace JetTargets
