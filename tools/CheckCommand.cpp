#include "Integrity.h"
#include "ToolCommands.h"

#include <QFileInfo>
#include <cstdio>

// For the school's administrator: whether a database file is whole and
// consistent, as a report and an exit status (0 whole, 1 problems found,
// 2 not checked), so that a script can check every computer of a lab.

int RunCheckCommand(const QStringList &args)
{
    const QString database = DatabaseArgument(args);
    if (database.isEmpty()) {
        std::fputs("usage: dayhoc-tool check [DATABASE | --database FILE]\n", stderr);
        return 2;
    }
    if (!QFileInfo(database).isFile()) {
        std::fprintf(stderr, "dayhoc-tool: %s: no such file\n", qPrintable(database));
        return 2;
    }
    QStringList problems;
    const Integrity::Report integrity = Integrity::fullCheck(database);
    for (const QString &line : integrity.problems)
        problems << QStringLiteral("damaged: %1").arg(line);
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
    return problems.isEmpty() ? 0 : 1;
}
