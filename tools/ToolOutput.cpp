/*
 * Settles which database a command works on, keeps its writes under the folder's lock, splits
 * command words into options and files, and sets up fonts for drawing. A command's words go
 * through DatabaseArgument, which falls back to FolderDatabase, and ExistingDatabase turns the
 * given name into a key. The parsers print nothing: they report words they can't read through an
 * empty string, an empty subject or nullopt, which the caller has to test.
 */
#include "ToolCommands.h"

#include "AppError.h"
#include "DataFolder.h"
#include "Database.h"
#include "Fonts.h"
#include "ProgramLock.h"
#include "Server.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

QString FolderDatabase()
{
    // The installed tool, run in a folder with no school's data of its own,
    // works on the school's data folder, as the installed program does.
    const QDir here = QDir::current();
    // A dayhoc.ini alone is enough to stay in the current folder, even when it names no server;
    // the result is then the plain Database.mdb here.
    const bool ownData = here.exists(QStringLiteral("Database.mdb")) || here.exists(QStringLiteral("dayhoc.ini"));
    const QDir folder = !ownData && InSystemDataFolder() ? QDir(DataFolder()) : here;
    // In a program folder whose computers share a server, the tools work on it too.
    const QString server = Server::fromIni(folder.filePath(QStringLiteral("dayhoc.ini")));
    if (!server.isEmpty())
        return server;
    return folder == here ? QStringLiteral("Database.mdb") : folder.filePath(QStringLiteral("Database.mdb"));
}

QString DatabaseArgument(const QStringList &args)
{
    if (args.isEmpty())
        return FolderDatabase();
    // A lone word starting with "--" is not taken as a file name, so "--database" without its
    // value ends in the empty string.
    if (args.size() == 1 && !args[0].startsWith(QLatin1String("--")))
        return args[0];
    if (args.size() == 2 && args[0] == QLatin1String("--database"))
        return args[1];
    return QString();
}

QString ExistingDatabase(const QString &given)
{
    const QString database = Database::key(given);
    // A server has no file to look for. The message shows the name as typed, not the key made from
    // it.
    if (!Server::isServer(database) && !QFileInfo(database).isFile())
        throw AppError(ErrorNumber::DatabaseNotFound, QStringLiteral("Không có tệp %1").arg(given));
    return database;
}

int WriteHoldingFolderLock(const QString &database, const std::function<int()> &write, const char *refusal)
{
    try {
        // Declared outside the inner try so that the lock lasts until write() has returned, while
        // the inner catch covers only the taking of the lock. An AppError from write() thus keeps
        // its own text and is never replaced by the refusal.
        std::optional<ToolWriteLock> lock;
        try {
            lock.emplace(database);
        } catch (const AppError &e) {
            if (!refusal)
                throw;
            std::fprintf(stderr, "dayhoc-tool: %s\n", refusal);
            return 1;
        }
        return write();
    } catch (const AppError &e) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
        return 1;
    }
}

std::optional<VerbOptionsFile> VerbOptionsFileArguments(const QStringList &args,
                                                        const QHash<QString, QStringList> &optionsOfVerb)
{
    VerbOptionsFile parsed;
    if (args.isEmpty() || !optionsOfVerb.contains(args.first()))
        return std::nullopt;
    parsed.verb = args.first();
    const QStringList &names = optionsOfVerb[parsed.verb];
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!args[i].startsWith(QLatin1String("--"))) {
            if (!parsed.file.isEmpty())
                return std::nullopt;
            parsed.file = args[i];
        } else if (names.contains(args[i]) && i + 1 < args.size()) {
            // The word after an option is its value whatever it looks like, even with a leading
            // "--"; the extra step keeps it from being read as the file.
            parsed.values.insert(args[i], args[i + 1]);
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return parsed;
}

SourceTargetSubject SourceTargetSubjectArguments(const QStringList &args)
{
    SourceTargetSubject parsed;
    QStringList files;
    // Order is free: "--subject X a.mdb b.mdb" and "a.mdb b.mdb --subject X" both give source
    // a.mdb and target b.mdb. A final "--subject" without a value falls to the next branch and
    // refuses the whole line.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--subject") && i + 1 < args.size())
            parsed.subject = args[++i];
        else if (args[i].startsWith(QLatin1String("--")))
            return {};
        else
            files << args[i];
    }
    if (files.size() != 2)
        return {};
    parsed.source = files[0];
    parsed.target = files[1];
    return parsed;
}

FontsApplication::FontsApplication()
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // must be set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    InstallFontSubstitutions();
}

// Defaulted here, not in the header, because unique_ptr needs the complete QGuiApplication to
// delete it.
FontsApplication::~FontsApplication() = default;
