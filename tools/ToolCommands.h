#pragma once

#include <QByteArray>
#include <QStringList>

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

// Writes a command's output to standard output; on a failed write (a full disk,
// a closed pipe) says so on standard error and returns exit code 1, else 0.
int WriteOutput(const QByteArray &output);

// The database a command works on: DATABASE or --database FILE, Database.mdb in
// the current folder when neither is given; "" when the arguments are not understood.
QString DatabaseArgument(const QStringList &args);

// SOURCE TARGET --subject NAME, as the copy and merge-results commands take them;
// an empty subject when the arguments are not understood.
struct SourceTargetSubject {
    QString source;
    QString target;
    QString subject;
};
SourceTargetSubject SourceTargetSubjectArguments(const QStringList &args);
