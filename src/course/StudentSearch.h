#pragma once

#include <QList>
#include <QString>

class RecordCursor;

// The three ways the search window looks for students: the whole name, with
// case, blanks around and between the words and the place of the tone marks
// ("Thuý", "Thúy") not counting (NameKey); the code; or any part of the name
// with case, blanks and tone marks not counting at all ("Gần đúng").
enum class StudentSearchKind { ByName, ByCode, Approximate };

// What one search looks for, made from the typed text.
class StudentSearch {
public:
    StudentSearch(StudentSearchKind kind, const QString &typed);

    StudentSearchKind kind() const { return m_kind; }
    qint32 code() const { return m_code; }
    const QString &name() const { return m_name; }

    bool matches(qint32 code, const QString &name) const;

private:
    StudentSearchKind m_kind;
    QString m_name;   // the name's key, or the folded part for an approximate search
    qint32 m_code = 0;
};

// One student found: code and name, as the result grid lists them.
struct StudentHit {
    qint32 code = 0;
    QString name;
};

// Every student of the register's cursor that the search matches, in stored
// order. The cursor is read again first and is left wherever the walk ended.
QList<StudentHit> FindStudents(RecordCursor &cursor, const StudentSearch &search);
