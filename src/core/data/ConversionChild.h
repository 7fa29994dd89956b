#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The conversion of an old file runs in a child process: the reader of old
// files meets damaged files that it may loop on or crash in, and whoever runs
// it (the program at start, the import-mdb command) must outlive that with the
// old file as it was. The child gets a time limit and a memory limit, and is
// stopped when it floods its error stream; what it says there is kept, bounded
// (its start and its end), in a log beside the database.
namespace ConversionChild {

struct Limits {
    int seconds = 180;
    qint64 memoryBytes = qint64(1536) << 20;
    qint64 logBytes = 64 * 1024;         // of the error stream kept: its start and its end
    qint64 floodBytes = qint64(32) << 20; // of the error stream in all: a reader saying this much loops
};

struct Outcome {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    bool started = true;
    bool timedOut = false;
    bool flooded = false;
    bool stopped = false;
    QByteArray output;
    QByteArray errors; // bounded
    qint64 errorBytes = 0; // what the child wrote there in all

    bool abnormal() const { return stopped || timedOut || flooded || status == QProcess::CrashExit; }
};

// Shown while the child runs (the program's progress window); calling `stop`
// ends the child as stopped by the user. The object lives until the child ends.
using Watch = std::function<std::unique_ptr<QObject>(const std::function<void()> &stop)>;

// Runs `tool arguments` under the limits, with the folder lock of this process
// handed down (the child writes into a folder this process holds).
Outcome run(const QString &tool, const QStringList &arguments, const Limits &limits, const Watch &watch = {});

// "Database.chuyen-doi.log" for "Database.mdb", in the same folder.
QString logPathFor(const QString &databaseFile);

// Why the child failed, in the words of the message ("" when it ended by
// itself); the log is written beside `logBeside` when the child was abnormal or
// its error stream says more than the tool's own last word, and *log is its
// path ("" when none was kept).
QString failure(const Outcome &outcome, const Limits &limits, const QString &tool, const QStringList &arguments,
                const QString &logBeside, QString *log);

// The tool's own last word ("dayhoc-tool: ..." on the error stream), if it gave one.
QString lastWord(const QByteArray &errors);

// "Không chuyển được FILE: WHY.\nTệp cũ vẫn như trước." and the log, if one was kept.
QString failureText(const QString &file, const QString &why, const QString &log);

} // namespace ConversionChild
