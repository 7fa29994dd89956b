#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// One column of a table in an old Jet file, in the table's column order.
struct JetColumn {
    enum class Kind { YesNo, Integer, Real, DateTime, Text, Binary };

    QString name;
    Kind kind = Kind::Text;
    bool memo = false;
};

// A value the file holds but that cannot be read whole (a damaged long-value
// chain or row, a kind of value this reader does not know): it stands in its
// cell, with the reason, so that it is refused and never taken shorter.
struct JetUnreadable {
    QString reason;
};
Q_DECLARE_METATYPE(JetUnreadable)

// Reads an old Jet file (Access 97, or Access 2000 and later) through libmdb.
// Cells come as: Null as a null QVariant; yes/no as bool; whole numbers as
// qint64; other numbers as double; dates as QDateTime; texts of a Jet 3 file as
// their stored bytes (QByteArray), of a Jet 4 file as their Unicode (QString);
// memos whole, whatever their length; OLE and binary columns as their bytes; a
// value that cannot be read whole as JetUnreadable. Every failure to open the
// file or a table throws AppError (a missing file: 53, file not found).
class JetReader {
public:
    explicit JetReader(const QString &path);
    ~JetReader();
    JetReader(const JetReader &) = delete;
    JetReader &operator=(const JetReader &) = delete;

    // 3 for an Access 97 file, 4 for Access 2000 and later.
    int jetVersion() const;

    // The user tables, in the file's catalogue order.
    QStringList tableNames() const;
    QList<JetColumn> columns(const QString &table) const;

    // Gives every row of the table in stored order (pages in the table's
    // order, rows in page order, an overflow row in its place), its cells in
    // column order; a row that cannot be read comes with every cell
    // unreadable. Gives what is wrong with the table as a whole (empty: its
    // rows came whole): a map of pages that cannot be read or names a page that
    // is not the table's, fewer or more rows than its definition counts.
    QStringList readRows(const QString &table, const std::function<void(const QVariantList &cells)> &row) const;

    // What is wrong with the file's catalogue of tables (MSysObjects), as
    // readRows tells it of a table: a damaged catalogue hides tables.
    QStringList catalogueDamage() const;

private:
    struct Handle;
    Handle *m_handle = nullptr;
};
