#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QGuiApplication;

// Each subcommand of dayhoc-tool takes its own arguments and returns the exit code.
int RunTcvn3Command(const QStringList &args);
int RunMakeDatabaseCommand(const QStringList &args);
int RunRtfCommand(const QStringList &args);
int RunResetPasswordCommand(const QStringList &args);
int RunGradesCommand(const QStringList &args);
int RunStudentsCommand(const QStringList &args);
int RunCheckCommand(const QStringList &args);
int RunRestoreCommand(const QStringList &args);
int RunCopyCommand(const QStringList &args);
int RunMergeResultsCommand(const QStringList &args);
int RunImportMdbCommand(const QStringList &args);
int RunExportWebCommand(const QStringList &args);
int RunTestsCommand(const QStringList &args);
int RunServerCommand(const QStringList &args);
int RunRoomCommand(const QStringList &args);

// Writes a command's output to standard output; on a failed write (a full disk,
// a closed pipe) says so on standard error and returns exit code 1, else 0.
int WriteOutput(const QByteArray &output);

// The database a command works on when it names none: the server of
// dayhoc.ini's MayChu= in the current folder, else Database.mdb there. The
// installed tool, in a folder holding neither, takes the school's data folder
// (/var/lib/dayhoc) instead.
QString FolderDatabase();

// The database a command works on: DATABASE or --database FILE (or a server's
// connection text); when neither is given, FolderDatabase(); "" when the
// arguments are not understood.
QString DatabaseArgument(const QStringList &args);

// The database a command works on, named as given: its key (Database::key).
// Throws AppError "Không có tệp GIVEN" when it names a file that is not there.
QString ExistingDatabase(const QString &given);

// A command's write on a database, run while the tool holds the lock of the
// database's folder (the one the program holds while it runs there): while the
// program runs in that folder nothing is written. The refusal (or `refusal`
// instead of the lock's own text, when given) and any AppError of the write are
// said on standard error as "dayhoc-tool: TEXT"; exit 1. Else the write's exit code.
int WriteHoldingFolderLock(const QString &database, const std::function<int()> &write, const char *refusal = nullptr);

// SOURCE TARGET --subject NAME, as the copy and merge-results commands take them;
// an empty subject when the arguments are not understood.
struct SourceTargetSubject {
    QString source;
    QString target;
    QString subject;
};
SourceTargetSubject SourceTargetSubjectArguments(const QStringList &args);

// VERB [--NAME VALUE]... FILE, as the grades and tests commands take them: the
// verb, each option's value by its name (the last one given counts), the one
// file ("" when none). Each verb names the options it takes. nullopt when the
// words are off: another verb or option, an option without its value, two files.
struct VerbOptionsFile {
    QString verb;
    QHash<QString, QString> values;
    QString file;
};
std::optional<VerbOptionsFile> VerbOptionsFileArguments(const QStringList &args,
                                                        const QHash<QString, QStringList> &optionsOfVerb);

// Drawing pictures, laying out rich texts and PDF pages needs fonts, not a
// screen: a GUI application on the offscreen platform (unless another is named),
// with the .Vn font substitutions, for as long as it lives.
class FontsApplication {
public:
    FontsApplication();
    ~FontsApplication();
    FontsApplication(const FontsApplication &) = delete;
    FontsApplication &operator=(const FontsApplication &) = delete;

private:
    int m_argc = 1;
    char m_name[12] = "dayhoc-tool";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};
