/*
 * Builds a new database file and fills it inside one Store operation, deleting it again if the
 * filling throws. The overload for rows in memory passes a lambda to the callback overload, so
 * both share that cleanup. Each table gets one prepared INSERT, reused for its rows.
 */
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

QString insertText(const QString &table)
{
    const QString marks = QStringList(columnCount(table), QStringLiteral("?")).join(QLatin1Char(','));
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks);
}

void write(const QString &newPath, const std::function<void(Writes &)> &fill)
{
    // Stands outside the try: if creation itself throws, the cleanup below does not run and
    // removes nothing at that path.
    Database::createFile(newPath);
    try {
        Store::of(newPath).run(QStringLiteral("jet.import"), fill);
    } catch (...) {
        // Closed before removal, because Windows refuses to delete an open file.
        Database::close(newPath);
        QFile::remove(newPath);
        QFile::remove(newPath + QStringLiteral("-journal"));
        throw;
    }
    Database::close(newPath);
}

void write(const QString &newPath, const std::vector<Rows> &tables)
{
    write(newPath, [&](Writes &w) {
        for (const Rows &rows : tables) {
            // The new file's system password row makes way for the old one.
            if (rows.table == Schema::QLHeThong::table && !rows.values.empty())
                w.exec(rows.table, QStringLiteral("DELETE FROM %1").arg(rows.table));
            StoreStatement insert = w.prepare(rows.table, insertText(rows.table));
            for (const QVariantList &values : rows.values)
                insert.run(values);
        }
    });
}

} // namespace JetWriter
