#pragma once

#include "JetCodePage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Brings an old program's Jet database across into a new database of our
// schema, in one transaction.
namespace JetImport {

// Which old table fills one of our tables, and which old column fills each of
// our positions (-1: none, the value is Null). No columns given: by position.
struct TableSource {
    QString table;  // one of our tables
    QString source; // the old file's table
    QList<int> columns;
};

struct Options {
    std::optional<JetCodePage::Page> page; // none: chosen from the texts
    bool acceptLosses = false;
    QString picturesFrom; // the old program folder; empty: pictures are not copied
    // Empty: each of our tables from the old table of the same name (compared
    // without case), column by column.
    QList<TableSource> sources;
};

struct Refusal {
    QString table;
    qint64 row = 0; // 1-based, in the old table's stored order
    QString column;
    QString reason;
};

struct TableCount {
    QString table;
    QString source;
    qint64 read = 0;
    qint64 written = 0;
};

struct PictureCounts {
    QStringList copied;
    QStringList alreadyThere;
    QStringList missing;
    QStringList different; // a different file of that name is already there: not copied
    QStringList failed;    // could not be written into the new folder
};

// A table of the old file that did not come across whole: its pages or its
// definition are damaged.
struct TableDamage {
    QString table; // one of our tables
    QString reason;
};

struct Report {
    int jetVersion = 0;
    std::optional<JetCodePage::Page> page; // the page undone (Jet 4 files)
    bool pageChosen = false;
    QList<TableCount> tables;
    QList<Refusal> refused;
    QList<TableDamage> damaged;
    // The system password cannot be read: the file is never written, not even
    // with acceptLosses (a new file's empty password would open authoring to all).
    bool systemPasswordLost = false;
    // What leaving the refused rows out took with them (accepted losses only):
    // a frame's tests and its entries in the results texts, a lost node's rows.
    QStringList consequences;
    QStringList ignoredTables; // tables of the old file that are not ours
    PictureCounts pictures;
    bool written = false; // the new file was made

    // Something was lost: a value refused (its row is left out), a table
    // damaged, or a picture that could not be put in place.
    bool losses() const
    {
        return !refused.isEmpty() || !damaged.isEmpty() || systemPasswordLost || !pictures.different.isEmpty()
            || !pictures.failed.isEmpty();
    }
};

// Reads the old file and writes the new one, which must not exist yet, one
// table and one row at a time inside one transaction. With refusals or damage
// and without acceptLosses nothing is written; with acceptLosses the rows that
// came whole are written and what the left-out rows took with them goes as the
// cascading delete takes it (a frame's tests, its results entries), so that
// the new file is sound. Throws AppError when
// either file cannot be read or written, or when the old file holds none of our
// tables (no sources given); the new file is then not left behind.
Report importFile(const QString &oldPath, const QString &newPath, const Options &options = {});

// The conversion the program offers at start: texts read back by the code
// page chosen from them, no losses accepted. Gives each damaged table as
// "bảng T (hỏng)" and each refused value as "bảng T, dòng R, cột C" (then
// nothing is written).
QStringList convertDatabase(const QString &oldPath, const QString &newPath);

// The report as the tool prints it.
QString reportText(const Report &report);

} // namespace JetImport
