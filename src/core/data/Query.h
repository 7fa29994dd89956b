#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <utility>

// A record source: the rows of one table, optionally narrowed by a condition and
// joined with others. Every value a user typed travels as a bound value, never as
// SQL text. The first table is the one whose rows the cursor writes back by rowid.
struct Query {
    QString table;
    QString columns;   // select list; empty = every column of the table
    QString joins;     // further FROM text for a join (fixed program text)
    QString condition; // WHERE text with '?' placeholders (fixed program text)
    QVariantList values;

    bool isEmpty() const { return table.isEmpty(); }

    // Every column of a whole table, in stored order.
    static Query wholeTable(const QString &table);

    // The rows of a table whose columns equal the given values (joined by AND).
    // Codes compare as numbers, names as texts.
    static Query matching(const QString &table,
                          std::initializer_list<std::pair<QString, QVariant>> terms,
                          const QString &columns = {});

    // Narrows the rows further: the column must equal the value.
    void addTerm(const QString &column, const QVariant &value);

    // The full SELECT text with its placeholders.
    QString selectText() const;

    // A table or column name as a quoted SQL identifier.
    static QString quoted(const QString &name);
    // True for a name of letters, digits and '_' (not an expression).
    static bool isPlainName(const QString &name);
};

// A typed criterion term for FindFirst / FindNext: column equals value.
struct Criterion {
    QString column;
    QVariant value;
};
using Criteria = QList<Criterion>;
