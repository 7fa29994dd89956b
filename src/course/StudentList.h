#pragma once

#include "Csv.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

// The most characters a name, class or course of the register holds, as a text
// column of the older program's files did.
constexpr int StudentTextRoom = 255;

// One student as the register holds it: a Null sex or year is unknown.
struct StudentRow {
    qint32 code = 0;
    QString name;
    QString className;
    QString course;
    QVariant sex;  // 0 female, 1 male, or Null
    QVariant year; // up to four digits, or Null
};

// The codes that decide whether a new student may take a code: those of the
// students, and those that results or requests still carry after their
// student was deleted (a new student with such a code would inherit them).
struct TakenCodes {
    QSet<qint32> students;
    QSet<qint32> leftovers;
};

// One line of a class list and what becomes of it: added, or refused for a reason.
struct ListLine {
    int line = 0;
    QStringList cells; // code, name, class, course, sex, year as the file gives them
    StudentRow row;
    QString refusal;
    bool added() const { return refusal.isEmpty(); }
};

// What a class list adds to the register. `error` says why nothing can be read.
struct ListPlan {
    QString error;
    QList<ListLine> lines;

    QList<StudentRow> addedRows() const;
    int refusedCount() const;
};

// Reads a class list: a header row naming the columns (code and name at least;
// class, course, sex and year when present, in any order; other columns are
// left out), then one student a line. Empty lines are skipped. Each cell goes
// into a one-line field (a line break in it becomes a blank). A row is refused
// with its reason when a quote on it is never closed, it holds a control
// character (NUL and the like), its code is missing, not a code, taken or
// repeated, its name is empty, a text is longer than the register holds, or
// its sex or year cannot be read.
ListPlan PlanClassList(const QString &csvText, const TakenCodes &taken);

// A class list read a line at a time by the same rules: the header row first,
// then each line with what becomes of it. Only the codes of the lines it gave
// as added are kept (for "repeated").
class ClassListReader {
public:
    explicit ClassListReader(Csv::Records &records) : m_records(records) {}

    // Reads up to the header row: why nothing can be read, or empty.
    QString readHeader();
    // The next line that is not empty and what becomes of it; nothing after the last.
    std::optional<ListLine> next(const TakenCodes &taken);

private:
    std::optional<Csv::Record> nextNotBlank();

    Csv::Records &m_records;
    std::array<int, 6> m_at{}; // where each column stands in the file
    QHash<qint32, int> m_lineOfCode;
};

// The register as a class list: the header row and one line per student, CR LF
// line ends, the form PlanClassList reads back.
QString ClassListText(const QList<StudentRow> &rows);

// The column a header cell names (0 code … 5 year), or -1.
int ClassListColumn(const QString &header);

// The sex a cell gives: "Nam" or 1 is male, "Nữ" or 0 female (case and tone
// marks do not count), an empty cell unknown (Null). False for anything else.
bool ReadSex(const QString &cell, QVariant &sex);

// The year a cell gives: up to four digits, or an empty cell for unknown (Null).
bool ReadYear(const QString &cell, QVariant &year);
