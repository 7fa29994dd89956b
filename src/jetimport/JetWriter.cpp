#include "JetWriter.h"

#include "Database.h"
#include "Schema.h"
#include "Store.h"

#include <QFile>
#include <QStringList>

namespace {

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
        // One operation for the whole file: a failure leaves no half database.
        Store::of(newPath).run(QStringLiteral("jet.import"), [&](Writes &w) {
            for (const Rows &rows : tables) {
                // The new file's system password row makes way for the old one.
                if (rows.table == Schema::QLHeThong::table && !rows.values.empty())
                    w.exec(rows.table, QStringLiteral("DELETE FROM %1").arg(rows.table));
                const QString marks = QStringList(columnCount(rows.table), QStringLiteral("?")).join(QLatin1Char(','));
                StoreStatement insert =
                    w.prepare(rows.table, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(rows.table, marks));
                for (const QVariantList &values : rows.values)
                    insert.run(values);
            }
        });
    } catch (...) {
        Database::close(newPath);
        QFile::remove(newPath);
        throw;
    }
    Database::close(newPath);
}

} // namespace JetWriter
