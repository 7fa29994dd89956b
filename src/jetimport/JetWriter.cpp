#include "JetWriter.h"

#include "Database.h"
#include "Schema.h"
#include "Transaction.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

void exec(QSqlQuery &q, const QString &what)
{
    if (!q.exec())
        Database::raise(q.lastError(), what);
}

qsizetype columnCount(const QString &table)
{
    for (const Schema::TableColumns &t : Schema::tables) {
        if (t.table == table)
            return qsizetype(t.count);
    }
    return 0;
}

} // namespace

namespace JetWriter {

void write(const QString &newPath, const std::vector<Rows> &tables)
{
    Database::createFile(newPath);
    try {
        // One transaction for the whole file: a failure leaves no half database.
        Transaction transaction(newPath);
        const QSqlDatabase db = transaction.connection();
        for (const Rows &rows : tables) {
            QSqlQuery q(db);
            // The new file's system password row makes way for the old one.
            if (rows.table == Schema::QLHeThong::table && !rows.values.empty()) {
                q.prepare(QStringLiteral("DELETE FROM %1").arg(rows.table));
                exec(q, rows.table);
            }
            const QString marks = QStringList(columnCount(rows.table), QStringLiteral("?")).join(QLatin1Char(','));
            q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(rows.table, marks));
            for (const QVariantList &values : rows.values) {
                for (int i = 0; i < values.size(); ++i)
                    q.bindValue(i, values[i]);
                exec(q, rows.table);
            }
        }
        transaction.commit();
    } catch (...) {
        Database::close(newPath);
        QFile::remove(newPath);
        throw;
    }
    Database::close(newPath);
}

} // namespace JetWriter
