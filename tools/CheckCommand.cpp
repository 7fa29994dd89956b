/*
 * Checks a whole database, in a file or on a server, or the course of one subject in it, and turns
 * the outcome into a report and an exit status. RunCheckCommand takes --subject out of the
 * arguments, leaves the rest to DatabaseArgument, and then treats servers before files. A file
 * passes the integrity check before the consistency check, which is run only when the first finds
 * it whole. Reports are built complete as UTF-8 bytes and handed to WriteOutput in one piece; when
 * that fails the status is 2, whatever the check found.
 */
#include "AppError.h"
#include "CourseCheck.h"
#include "Database.h"
#include "GradeTableQueries.h"
#include "Integrity.h"
#include "RecordCursor.h"
#include "Server.h"
#include "ToolCommands.h"

#include <QFileInfo>
#include <cstdio>

// For the school's administrator: whether a database file is whole and
// consistent, as a report and an exit status (0 whole, 1 problems found,
// 2 not checked), so that a script can check every computer of a lab.

namespace {

// The course check of one subject: what would stop its students, one line a problem.
int checkSubject(const QString &database, const QString &subjectName)
{
    // The cursor's queries take the key made from the database name, while MissingForDatabase
    // below takes the name as it was given.
    const QString name = Database::key(database);
    try {
        RecordCursor cursor;
        const std::optional<qint16> subject = SubjectCode(cursor, name, subjectName);
        // An unknown subject gives 2 and not 1: no course was looked at, so a mistyped name must
        // not count as a problem in the database.
        if (!subject) {
            std::fprintf(stderr, "dayhoc-tool: Không có môn học này ! (%s)\n", qPrintable(subjectName));
            return 2;
        }
        const SubjectOutline outline = ReadSubjectOutline(cursor, name, *subject);
        const std::vector<CourseProblem> problems = CheckCourse(outline, MissingForDatabase(database));
        QByteArray report;
        if (problems.empty()) {
            report = QStringLiteral("%1: %2 frames, nothing stops a student\n").arg(subjectName).arg(outline.frames.size()).toUtf8();
        } else {
            report = QStringLiteral("%1: %2 problem(s) in %3 frames\n").arg(subjectName).arg(problems.size()).arg(outline.frames.size()).toUtf8();
            for (const CourseProblem &p : problems)
                report += "  " + ProblemLine(p).toUtf8() + '\n';
        }
        if (WriteOutput(report) != 0)
            return 2;
        return problems.empty() ? 0 : 1;
    } catch (const AppError &e) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
        return 2;
    }
}

} // namespace

int RunCheckCommand(const QStringList &arguments)
{
    QStringList args = arguments;
    QString subject;
    bool haveSubject = false;
    // The option and its name are cut out together, wherever they stand: "--subject NAME lab.mdb"
    // leaves just "lab.mdb" for DatabaseArgument.
    if (const qsizetype at = args.indexOf(QStringLiteral("--subject")); at >= 0) {
        if (at + 1 >= args.size()) {
            // With no name after --subject the list is replaced by a lone "--" instead of being
            // left empty, because an empty list is a valid call: the usage line makes the database
            // optional.
            args.clear();
            args << QStringLiteral("--");
        } else {
            subject = args[at + 1];
            // Kept apart from the text, so that an empty subject name still leads to checkSubject
            // and does not turn into a check of the whole database.
            haveSubject = true;
            args.remove(at, 2);
        }
    }
    const QString database = DatabaseArgument(args);
    if (database.isEmpty()) {
        std::fputs("usage: dayhoc-tool check [--subject NAME] [DATABASE | --database FILE]\n", stderr);
        return 2;
    }
    if (Server::isServer(database) && haveSubject)
        return checkSubject(database, subject);
    if (Server::isServer(database)) {
        // A server keeps its own pages whole; what it holds is checked as for a file.
        // One that cannot be reached is not checked, which is no problem found in it.
        try {
            Database::connection(database);
        } catch (const AppError &e) {
            std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
            return 2;
        }
        const QStringList problems = Integrity::consistencyProblems(database);
        QByteArray report;
        if (problems.isEmpty()) {
            report = QStringLiteral("%1: schema, columns and codes consistent, no orphan rows\n")
                         .arg(Server::displayName(database))
                         .toUtf8();
        } else {
            report = QStringLiteral("%1: %2 problem(s)\n").arg(Server::displayName(database)).arg(problems.size()).toUtf8();
            for (const QString &line : problems)
                report += "  " + line.toUtf8() + '\n';
        }
        if (WriteOutput(report) != 0)
            return 2;
        return problems.isEmpty() ? 0 : 1;
    }
    // Tested ahead of both file checks, so that a mistyped path ends as "not checked" with its own
    // message. Servers have returned by now, as they are no file on disk.
    if (!QFileInfo(database).isFile()) {
        std::fprintf(stderr, "dayhoc-tool: %s: no such file\n", qPrintable(database));
        return 2;
    }
    if (haveSubject)
        return checkSubject(database, subject);
    QStringList problems;
    const Integrity::Report integrity = Integrity::fullCheck(database);
    // A locked file was not judged either, hence 2. value(0) gives an empty text if the list has
    // no entry, where an index would be out of range.
    if (integrity.state == Integrity::State::Locked) {
        WriteOutput(QStringLiteral("%1: %2\n").arg(database, integrity.problems.value(0)).toUtf8());
        return 2;
    }
    if (integrity.state == Integrity::State::CutShort) {
        // A crash's leftovers are not damage: nothing was judged.
        WriteOutput(QStringLiteral("%1: not checked: %2\n").arg(database, integrity.problems.value(0)).toUtf8());
        return 2;
    }
    for (const QString &line : integrity.problems)
        problems << QStringLiteral("damaged: %1").arg(line);
    // The report of a damaged file therefore holds "damaged:" lines alone; that no consistency
    // problem is listed there does not mean there is none.
    if (integrity.state == Integrity::State::Whole)
        problems << Integrity::consistencyProblems(database);
    QByteArray report;
    if (problems.isEmpty()) {
        report = QStringLiteral("%1: whole; schema, columns and codes consistent, no orphan rows\n").arg(database).toUtf8();
    } else {
        report = QStringLiteral("%1: %2 problem(s)\n").arg(database).arg(problems.size()).toUtf8();
        for (const QString &line : std::as_const(problems))
            report += "  " + line.toUtf8() + '\n';
    }
    if (const int written = WriteOutput(report); written != 0)
        return 2;
    // Two damaged lines, for example, give "2 problem(s)" in the heading and status 1.
    return problems.isEmpty() ? 0 : 1;
}
