#pragma once

#include "Query.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// An open row set over one table or selection of the database, with a current
// row: the record binding every window reads and writes through. Rows come in
// stored order; texts are decoded from TCVN3 when read and encoded when written,
// so callers work in Unicode. Every failure throws AppError.
class RecordCursor {
public:
    RecordCursor() = default;
    RecordCursor(const RecordCursor &) = delete;
    RecordCursor &operator=(const RecordCursor &) = delete;

    // Opens the source on the database file; the first row becomes current.
    void bind(const QString &databaseName, const Query &source);
    // Runs the source again; the first row becomes current.
    void refresh();
    void close();
    bool isOpen() const { return m_open; }
    const Query &source() const { return m_source; }

    bool atEOF() const;
    bool atBOF() const;
    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // Moves to the first (next) row where every term holds; noMatch() tells
    // whether one was found (the current row stays where it was if not).
    void findFirst(const Criteria &criteria);
    void findNext(const Criteria &criteria);
    bool noMatch() const { return m_noMatch; }

    // A move (or find) cancels a pending edit. update() and deleteRow() write
    // exactly the current row, and only while it still holds what was read:
    // a row deleted or changed elsewhere fails with RecordDeleted (3167) and
    // nothing is written.
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRow();

    // Non-zero exactly when the set has rows.
    int recordCount() const;
    int fieldCount() const;
    QString fieldName(int position) const;

    // A Null column reads as a null QVariant; texts come decoded.
    QVariant field(int position) const;
    QString text(int position) const; // Null reads as ""
    qint32 integer(int position) const;
    double number(int position) const;
    bool yes(int position) const; // non-zero is true
    bool isNull(int position) const;
    // A column's stored bytes as they are, never decoded: the way to read a
    // rich-text (RTF) column. Null reads as empty.
    QByteArray bytes(int position) const;

    // Writes into the row being added or edited. An empty text is written as
    // Null, a bool as -1 or 0, as older files hold them.
    void setField(int position, const QVariant &value);
    // Writes stored bytes as they are (a rich-text column's RTF); empty is Null.
    void setBytes(int position, const QByteArray &bytes);

private:
    // The rows of the set in one flat block: a cursor over a large table makes
    // no allocation per row beyond its texts.
    struct Rows {
        qsizetype width = 0;
        std::vector<qint64> rowids;
        std::vector<QVariant> cells;

        qsizetype size() const { return qsizetype(rowids.size()); }
        bool empty() const { return rowids.empty(); }
        const QVariant &cell(qsizetype row, int column) const { return cells[size_t(row * width + column)]; }
        void clear();
        void append(qint64 rowid, const QVariantList &values);
        void assign(qsizetype row, const QVariantList &values);
        QVariantList values(qsizetype row) const;
        void erase(qsizetype row);
    };
    enum class EditMode { None, Adding, Editing };

    void readFromServer();
    void requireOpen() const;
    qsizetype currentRow() const;
    int checkedPosition(int position) const;
    int columnOf(const QString &name) const;
    bool matches(qsizetype row, const QList<QPair<int, QVariant>> &terms) const;
    QList<QPair<int, QVariant>> prepare(const Criteria &criteria) const;
    void findFrom(qsizetype start, const Criteria &criteria);
    QString sameRowCondition(qsizetype row, QVariantList &values) const;

    QString m_databaseName;
    Query m_source;
    bool m_open = false;
    QStringList m_columns;
    Rows m_rows;
    qsizetype m_position = 0; // -1 = BOF, size = EOF
    bool m_currentDeleted = false;
    bool m_noMatch = false;
    EditMode m_editMode = EditMode::None;
    QVariantList m_buffer;
    std::vector<bool> m_dirty;
};
