#include "AppError.h"
#include "ClassListFile.h"
#include "Database.h"
#include "ToolCommands.h"

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: dayhoc-tool students import|export FILE.csv [--database FILE]\n", stderr);
    return 2;
}

int importList(const QString &database, const QString &path)
{
    const ListPlan plan = ClassListFile::plan(database, ClassListFile::read(path));
    if (!plan.error.isEmpty()) {
        std::fprintf(stderr, "dayhoc-tool: %s: %s\n", qPrintable(path), qPrintable(plan.error));
        return 1;
    }
    for (const ListLine &l : plan.lines)
        if (!l.added())
            std::fprintf(stderr, "%s:%d: %s\n", qPrintable(path), l.line, qPrintable(l.refusal));
    const int added = ClassListFile::add(database, plan);
    const int written = WriteOutput(QStringLiteral("added %1 students, %2 lines refused\n")
                                        .arg(added)
                                        .arg(plan.refusedCount())
                                        .toUtf8());
    return written != 0 ? written : plan.refusedCount() == 0 ? 0 : 3;
}

} // namespace

int RunStudentsCommand(const QStringList &arguments)
{
    QStringList args = arguments;
    QString database = QStringLiteral("Database.mdb");
    const qsizetype at = args.indexOf(QStringLiteral("--database"));
    if (at >= 0) {
        if (at + 1 >= args.size())
            return usage();
        database = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() != 2)
        return usage();
    try {
        if (args[0] == QLatin1String("import"))
            return importList(database, args[1]);
        if (args[0] == QLatin1String("export")) {
            const int written = ClassListFile::write(database, args[1]);
            return WriteOutput(QStringLiteral("wrote %1 students\n").arg(written).toUtf8());
        }
        return usage();
    } catch (const AppError &e) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
        return 1;
    }
}
