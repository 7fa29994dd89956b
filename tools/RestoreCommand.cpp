#include "AppError.h"
#include "Backup.h"
#include "Database.h"
#include "Integrity.h"
#include "SingleInstance.h"
#include "ToolCommands.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

// Lists the daily copies of a database file, or puts one back after a
// confirmation at the terminal. The current file is kept aside, never
// overwritten, and nothing is done while the program runs on that folder.

namespace {

constexpr const char *usageLine = "usage: dayhoc-tool restore [--database FILE] [NUMBER]\n"
                                  "  without NUMBER: lists the copies, newest first; with it: puts that copy back\n";

bool confirmed(const QString &database, const Backup::Generation &copy)
{
    std::fprintf(stderr, "This replaces %s by its copy of %s (the current file is kept aside).\nType yes to go on: ",
                 qPrintable(database), qPrintable(copy.day.toString(Qt::ISODate)));
    std::fflush(stderr);
    QTextStream in(stdin);
    return in.readLine().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

} // namespace

int RunRestoreCommand(const QStringList &args)
{
    QString database = QStringLiteral("Database.mdb");
    QString number;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--database") && i + 1 < args.size()) {
            database = args[++i];
        } else if (args[i].startsWith(QLatin1String("--")) || !number.isEmpty()) {
            std::fputs(usageLine, stderr);
            return 2;
        } else {
            number = args[i];
        }
    }
    const QList<Backup::Generation> copies = Backup::list(database);
    if (number.isEmpty()) {
        QByteArray listing;
        if (copies.isEmpty())
            listing = QStringLiteral("%1 has no copies in %2\n").arg(database, Backup::folderFor(database)).toUtf8();
        for (qsizetype i = 0; i < copies.size(); ++i) {
            // A copy that could not be put back says so before anyone picks it.
            const QString fault = Integrity::faultOfCopy(copies[i].path, false);
            listing += QStringLiteral("%1  %2  %3 KB  %4%5\n")
                           .arg(i + 1)
                           .arg(copies[i].day.toString(Qt::ISODate))
                           .arg((QFileInfo(copies[i].path).size() + 1023) / 1024)
                           .arg(copies[i].path, fault.isEmpty() ? QString() : QStringLiteral("  (not usable: %1)").arg(fault))
                           .toUtf8();
        }
        return WriteOutput(listing);
    }
    bool ok = false;
    const int chosen = number.toInt(&ok);
    if (!ok || chosen < 1 || chosen > copies.size()) {
        std::fprintf(stderr, "dayhoc-tool: there is no copy number %s (see dayhoc-tool restore)\n", qPrintable(number));
        return 2;
    }
    const SingleInstance running(QFileInfo(database).absolutePath());
    if (!running.isFirst()) {
        std::fputs("dayhoc-tool: the program is running on that folder; close it first\n", stderr);
        return 1;
    }
    const Backup::Generation &copy = copies[chosen - 1];
    if (!confirmed(database, copy)) {
        std::fputs("Nothing was changed.\n", stderr);
        return 1;
    }
    try {
        const QString aside = Backup::restore(database, copy.path);
        std::printf("%s is the copy of %s again.", qPrintable(database), qPrintable(copy.day.toString(Qt::ISODate)));
        if (!aside.isEmpty())
            std::printf(" The file it replaced is kept as %s.", qPrintable(aside));
        std::printf("\n");
        return 0;
    } catch (const AppError &error) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(error.description()));
        return 1;
    }
}
