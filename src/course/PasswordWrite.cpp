#include "PasswordWrite.h"

#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

void WritePassword(Store &store, RecordCursor &row, int column, const QString &value)
{
    store.run(QStringLiteral("password.set"), [&](Writes &) {
        row.edit();
        row.setField(column, value.isEmpty() ? QVariant() : QVariant(value));
        row.update();
    });
}

bool HasSystemPasswordRow(const QString &database)
{
    RecordCursor rows;
    rows.bind(database, Query::wholeTable(QString(Schema::QLHeThong::table)));
    const bool has = !rows.atEOF();
    rows.close();
    return has;
}

void ClearSystemPassword(Store &store)
{
    const QString table = Schema::QLHeThong::table;
    const QString column = columnName(Schema::QLHeThong::Mat_khau_he_thong);
    store.run(QStringLiteral("password.reset"), [&](Writes &w) {
        w.exec(table, QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, column));
    });
}
