/*
 * Moves student lists between CSV files and the register of a database. An import streams: pieces
 * of text feed Csv::Records, its records feed ClassListReader, and the lines that come out are
 * stored in batches inside one Store operation. The plan reads the taken codes outside that
 * operation, so its result can differ from what a later import does. Writing goes the other way,
 * from StudentStore through ClassListText to the file.
 */
#include "ClassListFile.h"

#include "AppError.h"
#include "Csv.h"
#include "FileWriter.h"
#include "Store.h"
#include "StudentStore.h"

#include <QFile>

namespace ClassListFile {

namespace {

// How many rows are written at a time: the cursor that adds them holds each one.
constexpr int BatchRows = 1000;

void openToRead(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound,
                       QStringLiteral("Không đọc được tệp %1: %2").arg(file.fileName(), FileWriter::readFailure(file)));
}

} // namespace

Csv::Decoded read(const QString &path, Csv::Encoding encoding)
{
    QFile file(path);
    openToRead(file);
    return Csv::TextReader(file, encoding).readAll();
}

ListPlan plan(const QString &database, const QString &csvText)
{
    return PlanClassList(csvText, StudentStore::takenCodes(database));
}

Imported import(const QString &database, const std::function<QString()> &pieces,
                const std::function<void(const ListLine &)> &refused)
{
    Imported done;
    Csv::Records records(pieces);
    ClassListReader list(records);
    // Read before the operation is opened: a list whose header is refused returns its error with
    // both counts still 0 and never enters Store::run.
    done.error = list.readHeader();
    if (!done.error.isEmpty())
        return done;
    Store::of(database).run(QStringLiteral("students.import"), [&](Writes &w) {
        // The codes are read under the lock: another program may have given
        // one out since the list was shown.
        const TakenCodes taken = StudentStore::takenCodes(w.file());
        QList<StudentRow> batch;
        batch.reserve(BatchRows);
        const auto write = [&] {
            StudentStore::addRows(w, batch);
            done.added += int(batch.size());
            batch.clear();
        };
        while (const std::optional<ListLine> l = list.next(taken)) {
            if (l->added()) {
                batch.append(l->row);
                if (batch.size() == BatchRows)
                    write();
                continue;
            }
            ++done.refused;
            if (refused)
                refused(*l);
        }
        // Writes what the last batch still holds: of 2,500 accepted rows the loop writes two
        // batches and this call the other 500.
        write();
    });
    return done;
}

Imported import(const QString &database, const QString &path, Csv::Encoding encoding,
                const std::function<void(const ListLine &)> &refused)
{
    QFile file(path);
    openToRead(file);
    Csv::TextReader reader(file, encoding);
    // The lambda holds the local reader by reference, which works because the call uses up the
    // pieces before it returns.
    return import(database, [&reader] { return reader.next(); }, refused);
}

int write(const QString &database, const QString &path)
{
    const QList<StudentRow> rows = StudentStore::students(database);
    FileWriter::write(path, QByteArray("\xEF\xBB\xBF") + ClassListText(rows).toUtf8());
    return int(rows.size());
}

} // namespace ClassListFile
