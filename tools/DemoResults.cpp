/*
 * Adds one row of student code, subject code and results text for each entry, all inside a single
 * Store run. An entry without a text throws out of that run.
 */
#include "DemoResults.h"

#include "AppError.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

#include <QJsonArray>

void WriteDemoResults(const QString &databaseFile, const QJsonObject &results)
{
    using namespace Schema::Diem_mon_hoc;
    Store::of(databaseFile).run(QStringLiteral("demo.results"), [&](Writes &w) {
        Query q = Query::wholeTable(QString(table));
        q.condition = QStringLiteral("1 = 0"); // only the columns are needed, not the rows
        // This one cursor, opened on no rows, serves for adding all the entries.
        RecordCursor &cursor = w.cursor(q);
        for (const QJsonValue &v : results.value(QLatin1String("results")).toArray()) {
            const QJsonObject r = v.toObject();
            const QString text = r.value(QLatin1String("results")).toString();
            // Checked before addNew, so no half-filled row is pending when it throws.
            if (text.isEmpty())
                throw AppError(ErrorNumber::DatabaseError,
                               QStringLiteral("demo-results.json: một học sinh chưa có kết quả"));
            cursor.addNew();
            cursor.setField(Ma_hoc_sinh, r.value(QLatin1String("student")).toInt());
            cursor.setField(Ma_mon, r.value(QLatin1String("subject")).toInt());
            cursor.setField(Ket_qua, text);
            cursor.update();
        }
    });
}
