#include "ClassListFile.h"

#include "AppError.h"
#include "Csv.h"
#include "FileWriter.h"
#include "Store.h"
#include "StudentStore.h"

#include <QFile>

namespace ClassListFile {

Csv::Decoded read(const QString &path, Csv::Encoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound,
                       QStringLiteral("Không đọc được tệp %1: %2").arg(path, FileWriter::readFailure(file)));
    return Csv::decode(file.readAll(), encoding);
}

ListPlan plan(const QString &database, const QString &csvText)
{
    return PlanClassList(csvText, StudentStore::takenCodes(database));
}

int add(const QString &database, const ListPlan &plan)
{
    return StudentStore::addStudents(Store::of(database), plan.addedRows());
}

int write(const QString &database, const QString &path)
{
    const QList<StudentRow> rows = StudentStore::students(database);
    FileWriter::write(path, QByteArray("\xEF\xBB\xBF") + ClassListText(rows).toUtf8());
    return int(rows.size());
}

} // namespace ClassListFile
