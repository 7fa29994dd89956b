#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The students' requests to the teacher: one row of TT_Nguoc per student and
// subject, the request kept as its stored RTF bytes.
class Store;

namespace RequestRows {

// The stored request of a student for a subject; nullopt when there is no row
// (a row whose request is Null gives empty bytes).
std::optional<QByteArray> read(const QString &database, qint16 Ma_mon, qint32 Ma_hoc_sinh);

// Adds the student's row or rewrites its request (empty bytes are stored as
// Null), in one transaction.
void write(Store &store, qint16 Ma_mon, qint32 Ma_hoc_sinh, const QByteArray &request);

// The codes of the students with a row for the subject, in stored order.
QList<qint32> codes(const QString &database, qint16 Ma_mon);

// The name and class of a registered student, blanks trimmed; nullopt when the
// code is not in the register.
struct Student {
    QString name;
    QString className;
};
std::optional<Student> student(const QString &database, qint32 Ma_hoc_sinh);

} // namespace RequestRows
