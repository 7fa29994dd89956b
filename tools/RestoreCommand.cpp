#include "AppError.h"
#include "Backup.h"
#include "Database.h"
#include "Integrity.h"
#include "Server.h"
#include "ToolCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

// Lists the daily copies of a database, or puts one back after a confirmation
// at the terminal. The current file (or what a server holds) is kept aside,
// never overwritten, and nothing is done while the program runs on that folder.

namespace {

constexpr const char *usageLine = "usage: dayhoc-tool restore [--database FILE | --database SERVER] [NUMBER]\n"
                                  "  without NUMBER: lists the copies, newest first; with it: puts that copy back\n"
                                  "  without --database: the MayChu= server of dayhoc.ini here, else Database.mdb\n";

// How the database is named to the teacher: a server without its connection details.
QString shown(const QString &database)
{
    return Server::isServer(database) ? QStringLiteral("the database on %1").arg(Server::displayName(database)) : database;
}

bool confirmed(const QString &database, const Backup::Generation &copy)
{
    std::fprintf(stderr, "This replaces %s by its copy of %s (%s is kept aside).\nType yes to go on: ",
                 qPrintable(shown(database)), qPrintable(copy.day.toString(Qt::ISODate)),
                 Server::isServer(database) ? "what it holds now" : "the current file");
    std::fflush(stderr);
    QTextStream in(stdin);
    return in.readLine().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

} // namespace

int RunRestoreCommand(const QStringList &args)
{
    QString database = FolderDatabase();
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
            listing = QStringLiteral("%1 has no copies in %2\n").arg(shown(database), Backup::folderFor(database)).toUtf8();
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
    // A server's copies and its program lock are those of the folder the tool runs in.
    return WriteHoldingFolderLock(database, [&] {
        const Backup::Generation &copy = copies[chosen - 1];
        if (!confirmed(database, copy)) {
            std::fputs("Nothing was changed.\n", stderr);
            return 1;
        }
        try {
            const QString aside = Backup::restore(database, copy.path);
            Database::closeAll();
            const QString day = copy.day.toString(Qt::ISODate);
            QString done = Server::isServer(database)
                               ? QStringLiteral("The database on %1 is the copy of %2 again. What it held before is kept as %3.")
                                     .arg(Server::displayName(database), day, aside)
                               : QStringLiteral("%1 is the copy of %2 again.").arg(database, day);
            if (!Server::isServer(database) && !aside.isEmpty())
                done += QStringLiteral(" The file it replaced is kept as %1.").arg(aside);
            std::printf("%s\n", qPrintable(done));
            return 0;
        } catch (const AppError &error) {
            Database::closeAll();
            std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(error.description()));
            return 1;
        }
    }, "the program is running on that folder; close it first");
}
