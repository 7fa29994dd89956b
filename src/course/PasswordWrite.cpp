#include "PasswordWrite.h"

#include "RecordCursor.h"
#include "Store.h"

void WritePassword(Store &store, RecordCursor &row, int column, const QString &value)
{
    store.run(QStringLiteral("password.set"), [&](Writes &) {
        row.edit();
        row.setField(column, value.isEmpty() ? QVariant() : QVariant(value));
        row.update();
    });
}
