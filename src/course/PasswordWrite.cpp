#include "PasswordWrite.h"

#include "Database.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

#include <QSqlError>
#include <QSqlQuery>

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
    QSqlQuery rows(Database::connection(database));
    const QString table = Schema::QLHeThong::table;
    if (!rows.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !rows.next())
        Database::raise(rows.lastError(), table);
    return rows.value(0).toInt() != 0;
}

void ClearSystemPassword(Store &store)
{
    const QString table = Schema::QLHeThong::table;
    const QString column = columnName(Schema::QLHeThong::Mat_khau_he_thong);
    store.run(QStringLiteral("password.reset"), [&](Writes &w) {
        w.exec(table, QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, column));
    });
}
