/*
 * Brings a class list from a CSV file into the database, or writes the students out to one.
 * Options are first cut out of the arguments wherever they stand, so that just the verb and the
 * file name remain. An import runs under the folder lock, an export without it.
 */
#include "AppError.h"
#include "ClassListFile.h"
#include "Csv.h"
#include "Database.h"
#include "ToolCommands.h"

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: dayhoc-tool students import FILE.csv [--encoding utf-8|utf-16|tcvn3|1258|auto] [--database FILE]\n"
               "       dayhoc-tool students export FILE.csv [--database FILE]\n",
               stderr);
    return 2;
}

int importList(const QString &database, const QString &path, Csv::Encoding encoding)
{
    const ClassListFile::Imported done = ClassListFile::import(database, path, encoding, [&](const ListLine &l) {
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(path), l.line, qPrintable(l.refusal));
    });
    if (!done.error.isEmpty()) {
        std::fprintf(stderr, "dayhoc-tool: %s: %s\n", qPrintable(path), qPrintable(done.error));
        return 1;
    }
    const int written
        = WriteOutput(QStringLiteral("added %1 students, %2 lines refused\n").arg(done.added).arg(done.refused).toUtf8());
    // A failed write of the summary decides the exit code first. Otherwise 30 lines added and 2
    // refused give 3, and no refusals give 0.
    return written != 0 ? written : done.refused == 0 ? 0 : 3;
}

} // namespace

int RunStudentsCommand(const QStringList &arguments)
{
    QStringList args = arguments;
    // The value of an option, taken out of the arguments; false when it lacks one.
    const auto option = [&args](const char *name, QString *value) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        // An absent option is no error and leaves the value as it was, which is how the default
        // database survives.
        if (at < 0)
            return true;
        if (at + 1 >= args.size())
            return false;
        *value = args.at(at + 1);
        // Only the first occurrence is removed, so a repeated option stays behind and fails the
        // count of two below.
        args.remove(at, 2);
        return true;
    };
    QString database = FolderDatabase();
    QString encodingName;
    if (!option("--database", &database) || !option("--encoding", &encodingName) || args.size() != 2)
        return usage();
    const std::optional<Csv::Encoding> encoding
        = encodingName.isEmpty() ? Csv::Encoding::Auto : Csv::encodingNamed(encodingName);
    // Refuses an encoding name that is not known, and an encoding given with anything but import.
    if (!encoding || (!encodingName.isEmpty() && args[0] != QLatin1String("import")))
        return usage();
    if (args[0] == QLatin1String("import"))
        return WriteHoldingFolderLock(database, [&] { return importList(database, args[1], *encoding); });
    try {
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
