/*
 * Parses one of three actions and its options, then runs it through a single transfer lambda that
 * reports the result and closes the database connections on success and on AppError alike. Only a
 * pull runs under the folder lock; the other two call the lambda directly. Bad arguments give exit
 * code 2 before any connection is asked for, and an AppError gives 1.
 */
#include "AppError.h"
#include "Database.h"
#include "Server.h"
#include "ServerTransfer.h"
#include "ToolCommands.h"

#include <QDir>
#include <QSettings>
#include <cstdio>

// Moving a school onto a PostgreSQL server and back: the schema on an empty
// database, a whole file up, a consistent snapshot down.

namespace {

void usage()
{
    std::fputs("usage: dayhoc-tool server init [--database SERVER]\n"
               "       dayhoc-tool server push FILE.mdb [--database SERVER] [--replace]\n"
               "       dayhoc-tool server pull FILE.mdb [--database SERVER] [--replace]\n"
               "SERVER is a libpq connection text (postgresql://host/dbname, service=dayhoc, host=... dbname=...);\n"
               "without --database, the MayChu= line of dayhoc.ini in the current folder. Passwords come from\n"
               "~/.pgpass, the service file or PGPASSWORD, never from the command line.\n",
               stderr);
}

} // namespace

int RunServerCommand(const QStringList &args)
{
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    const QString action = args.first();
    QString server;
    QStringList files;
    bool replace = false;
    // A --database at the very end has no value to take, so it falls through to the test for
    // unknown options and gets the usage text.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--database") && i + 1 < args.size()) {
            server = args[++i];
        } else if (args[i] == QLatin1String("--replace")) {
            replace = true;
        } else if (args[i].startsWith(QLatin1String("--"))) {
            usage();
            return 2;
        } else {
            files << args[i];
        }
    }
    // The folder's default may be a plain file, which is why the result must still pass isServer
    // below.
    if (server.isEmpty())
        server = FolderDatabase();
    const bool wantsFile = action == QLatin1String("push") || action == QLatin1String("pull");
    // push and pull need exactly one file and init needs none, so "init school.mdb" is refused
    // just as "push" alone is.
    if (server.isEmpty() || !Server::isServer(server) || files.size() != (wantsFile ? 1 : 0) ||
        (!wantsFile && action != QLatin1String("init"))) {
        usage();
        return 2;
    }
    // Catches AppError itself, so the direct call and the one under the lock give the same message
    // and exit code.
    const auto transfer = [&]() -> int {
        try {
            QString report;
            if (action == QLatin1String("init")) {
                Database::createOnServer(server);
                report = QStringLiteral("%1: tables made\n").arg(Server::displayName(server));
            } else if (action == QLatin1String("push")) {
                const qint64 rows = ServerTransfer::push(files.first(), server, replace);
                report = QStringLiteral("%1 -> %2: %3 rows\n").arg(files.first(), Server::displayName(server)).arg(rows);
            } else {
                // The arguments are turned round from push: the source comes first in both, and
                // here that is the server.
                const qint64 rows = ServerTransfer::pull(server, files.first(), replace);
                report = QStringLiteral("%1 -> %2: %3 rows\n").arg(Server::displayName(server), files.first()).arg(rows);
            }
            Database::closeAll();
            return WriteOutput(report.toUtf8());
        } catch (const AppError &e) {
            Database::closeAll();
            std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
            return 1;
        }
    };
    // What is pulled takes the place of a file, maybe in a folder the program runs in.
    if (action == QLatin1String("pull"))
        return WriteHoldingFolderLock(files.first(), transfer);
    return transfer();
}
