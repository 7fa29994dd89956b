/*
 * Keeps one request per student and subject as raw bytes. Reading binds a cursor of its own to the
 * database file, while writing goes through the store; both find the row by the same two codes.
 * The student lookup reads the register and does not depend on a request being there.
 */
#include "RequestRows.h"

#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

namespace {

using namespace Schema;

Query requestOf(qint16 Ma_mon, qint32 Ma_hoc_sinh)
{
    return Query::matching(TT_Nguoc::table, {{columnName(TT_Nguoc::Ma_mon), Ma_mon},
                                             {columnName(TT_Nguoc::Ma_hoc_sinh), Ma_hoc_sinh}});
}

} // namespace

namespace RequestRows {

std::optional<QByteArray> read(const QString &database, qint16 Ma_mon, qint32 Ma_hoc_sinh)
{
    RecordCursor Data1;
    Data1.bind(database, requestOf(Ma_mon, Ma_hoc_sinh));
    if (Data1.atEOF())
        return std::nullopt;
    return Data1.bytes(TT_Nguoc::Yeu_cau);
}

void write(Store &store, qint16 Ma_mon, qint32 Ma_hoc_sinh, const QByteArray &request)
{
    store.run(QStringLiteral("request.write"), [&](Writes &w) {
        RecordCursor &Data1 = w.cursor(requestOf(Ma_mon, Ma_hoc_sinh));
        // The two codes are set only on a new row; an existing one was found by them and gets just
        // its request replaced.
        if (Data1.atEOF()) {
            Data1.addNew();
            Data1.setField(TT_Nguoc::Ma_mon, Ma_mon);
            Data1.setField(TT_Nguoc::Ma_hoc_sinh, Ma_hoc_sinh);
        } else {
            Data1.edit();
        }
        Data1.setBytes(TT_Nguoc::Yeu_cau, request);
        Data1.update();
        w.student(Ma_hoc_sinh);
        w.subject(Ma_mon);
    });
}

QList<qint32> codes(const QString &database, qint16 Ma_mon)
{
    RecordCursor Data1;
    // Only the student code is selected, so it is column 0 below and the request bytes are not
    // fetched for a mere list.
    Data1.bind(database, Query::matching(TT_Nguoc::table, {{columnName(TT_Nguoc::Ma_mon), Ma_mon}},
                                            QString(columnName(TT_Nguoc::Ma_hoc_sinh))));
    QList<qint32> out;
    for (; !Data1.atEOF(); Data1.moveNext())
        out << Data1.integer(0);
    return out;
}

std::optional<Student> student(const QString &database, qint32 Ma_hoc_sinh)
{
    RecordCursor Data2;
    Data2.bind(database, Query::matching(Hoc_sinh::table, {{columnName(Hoc_sinh::Ma_hoc_sinh), Ma_hoc_sinh}}));
    if (Data2.atEOF())
        return std::nullopt;
    return Student{Data2.text(Hoc_sinh::Ten_hoc_sinh).trimmed(), Data2.text(Hoc_sinh::Lop).trimmed()};
}

} // namespace RequestRows
