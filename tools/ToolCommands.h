#pragma once

#include <QStringList>

// Each subcommand of dayhoc-tool takes its own arguments and returns the exit code.
int RunTcvn3Command(const QStringList &args);
int RunMakeDatabaseCommand(const QStringList &args);
int RunRtfCommand(const QStringList &args);
int RunResetPasswordCommand(const QStringList &args);
int RunGradesCommand(const QStringList &args);
