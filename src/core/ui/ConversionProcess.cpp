/*
 * Runs the conversion tool as a child process and turns what becomes of it into an empty list, a
 * list of refusals or an AppError. runChild() collects both streams in a local event loop until
 * the child finishes or fails to start; the clock and the progress box can kill it on the way, and
 * the Outcome records which did. The converter then writes the log, because the error text may
 * name it, and only afterwards judges the Outcome, from the special causes down to the plain exit
 * code.
 */
#include "ConversionProcess.h"

#include "AppError.h"
#include "FileWriter.h"
#include "Integrity.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>

#include <sys/resource.h>

namespace {

// The start and the end of a stream that may be far too long to keep: a
// looping reader writes its warnings by the megabyte.
struct BoundedText {
    explicit BoundedText(qint64 bound) : limit(bound) {}

    // Shared evenly by head and tail: with 65536, each keeps at most 32768 bytes.
    qint64 limit;
    QByteArray head;
    QByteArray tail;
    // Counts the dropped bytes too, so that text() can tell how many are left out.
    qint64 total = 0;

    void add(const QByteArray &bytes)
    {
        total += bytes.size();
        const qint64 half = limit / 2;
        qsizetype taken = 0;
        if (head.size() < half) {
            // The head fills first and only the rest goes to the tail: with a limit of 10, a first
            // piece of 7 bytes leaves 5 in the head and 2 in the tail.
            taken = qsizetype(std::min<qint64>(half - head.size(), bytes.size()));
            head += bytes.left(taken);
        }
        tail += bytes.mid(taken);
        if (tail.size() > half)
            tail = tail.right(qsizetype(half));
    }

    QByteArray text() const
    {
        // With a limit of 10 and 25 bytes added, head and tail hold 5 each and the marker reports
        // 15 left out.
        const qint64 left = total - head.size() - tail.size();
        if (left <= 0)
            return head + tail;
        return head + "\n[... " + QByteArray::number(left) + " bytes left out ...]\n" + tail;
    }
};

// The flags are needed beside the status, because a child killed by the clock or by the stop
// button also ends as CrashExit.
struct Outcome {
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    bool started = true;
    bool timedOut = false;
    bool stopped = false;
    QByteArray output;
    QByteArray errors;
};

Outcome runChild(const QString &tool, const QStringList &arguments, const ConversionProcess::Limits &limits,
                 const QString &file)
{
    QProcess child;
    child.setProgram(tool);
    child.setArguments(arguments);
    const rlim_t memory = rlim_t(limits.memoryBytes);
    // Runs in the child between fork and exec, so the limit binds the tool and not this program.
    child.setChildProcessModifier([memory] {
        const struct rlimit bound = {memory, memory};
        ::setrlimit(RLIMIT_AS, &bound);
    });
    BoundedText errors{limits.logBytes};
    BoundedText output{qint64(4) << 20};
    Outcome outcome;
    QEventLoop loop;
    QObject::connect(&child, &QProcess::readyReadStandardError, [&] { errors.add(child.readAllStandardError()); });
    QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] { output.add(child.readAllStandardOutput()); });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        // A failed start brings no finished() signal, so it has to end the loop itself. After a
        // crash finished() still follows, and the other errors are passed over.
        if (error == QProcess::FailedToStart) {
            outcome.started = false;
            loop.quit();
        }
    });
    QTimer clock;
    clock.setSingleShot(true);
    QObject::connect(&clock, &QTimer::timeout, &child, [&] {
        outcome.timedOut = true;
        child.kill();
    });
    // Minimum and maximum of 0 give a busy bar without a percentage.
    QProgressDialog progress(QStringLiteral("Đang chuyển %1 sang dạng mới…").arg(file), QStringLiteral("Dừng"), 0, 0);
    progress.setObjectName(QStringLiteral("ConversionProgress"));
    progress.setWindowTitle(QStringLiteral("Cơ sở dữ liệu cũ"));
    progress.setAccessibleName(QStringLiteral("Đang chuyển cơ sở dữ liệu cũ"));
    progress.setMinimumDuration(0);
    QObject::connect(&progress, &QProgressDialog::canceled, &child, [&] {
        outcome.stopped = true;
        child.kill();
    });
    child.start();
    clock.start(limits.seconds * 1000);
    progress.show();
    // A start that fails at once has already called quit(), which does nothing to a loop not yet
    // running; entering the loop then would wait for a finished() that never comes.
    if (outcome.started && child.state() != QProcess::NotRunning)
        loop.exec();
    clock.stop();
    child.waitForFinished(-1);
    // Takes what the signals had not yet delivered, so that the end of each stream is not lost.
    errors.add(child.readAllStandardError());
    output.add(child.readAllStandardOutput());
    outcome.status = child.exitStatus();
    outcome.code = child.exitCode();
    outcome.output = output.text();
    outcome.errors = errors.text();
    return outcome;
}

// The tool's own last word ("dayhoc-tool: ..."), if it gave one.
QString lastWord(const QByteArray &errors)
{
    // Searched from the end, so the latest of several such lines wins. The prefix is 13 characters
    // long, which mid(13) cuts off.
    const QList<QByteArray> lines = errors.trimmed().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->startsWith("dayhoc-tool: "))
            return QString::fromUtf8(it->mid(13)).trimmed();
    return {};
}

// Whether the error stream says more than the tool's own last word: what the
// reader of old files reported is worth keeping.
bool saysMore(const QByteArray &errors)
{
    for (const QByteArray &line : errors.split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith("dayhoc-tool: "))
            return true;
    return false;
}

// `log` is "" when none was kept.
[[noreturn]] void fail(const QString &file, const QString &why, const QString &log)
{
    // The two-argument arg() fills both places in one pass, so a file name that itself contains %2
    // stays as it is.
    QString text = QStringLiteral("Không chuyển được %1: %2.\nTệp cũ vẫn như trước.").arg(file, why);
    if (!log.isEmpty())
        text += QStringLiteral(" Những gì trình đọc tệp cũ báo được ghi trong %1.").arg(QDir::toNativeSeparators(log));
    throw AppError(ErrorNumber::DatabaseError, text);
}

} // namespace

namespace ConversionProcess {

QString logPathFor(const QString &oldFile)
{
    // Only the last suffix is cut: "a.b.mdb" gives "a.b.chuyen-doi.log".
    const QFileInfo info(oldFile);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".chuyen-doi.log"));
}

OldDatabase::Converter converter(const QString &toolPath, Limits limits)
{
    // Captured by copy, so the returned function can outlive this call.
    return [toolPath, limits](const QString &oldFile, const QString &newFile) {
        const QString file = QFileInfo(oldFile).fileName();
        if (!QFileInfo(toolPath).isExecutable())
            throw AppError(ErrorNumber::ProgramNotFound,
                           QStringLiteral("Không chuyển được %1: không tìm thấy chương trình chuyển đổi %2")
                               .arg(file, QDir::toNativeSeparators(toolPath)));
        const QStringList arguments{QStringLiteral("import-mdb"), oldFile, newFile, QStringLiteral("--refusals-only")};
        const Outcome outcome = runChild(toolPath, arguments, limits, file);
        QString log = logPathFor(oldFile);
        QString verdict;
        // The verdict goes into the log alone; the user's wording is chosen further down, in the
        // same order of causes.
        if (!outcome.started)
            verdict = QStringLiteral("did not start");
        else if (outcome.stopped)
            verdict = QStringLiteral("stopped by the user");
        else if (outcome.timedOut)
            verdict = QStringLiteral("stopped after %1 seconds").arg(limits.seconds);
        else if (outcome.status == QProcess::CrashExit)
            verdict = QStringLiteral("ended abnormally (a crash, or more memory than %1 MB)").arg(limits.memoryBytes >> 20);
        else
            verdict = QStringLiteral("exit code %1").arg(outcome.code);
        // A failed start is not counted here: its error stream is empty, so no log is written and
        // the message names none.
        const bool abnormal = outcome.stopped || outcome.timedOut || outcome.status == QProcess::CrashExit;
        try {
            if (abnormal || saysMore(outcome.errors))
                FileWriter::write(log, (QStringLiteral("%1 %2: %3\n\n").arg(toolPath, arguments.join(u' '), verdict)).toUtf8()
                                           + outcome.errors);
            else
                log.clear();
        } catch (const AppError &) {
            log.clear(); // the conversion's own outcome matters more than its log
        }
        if (!outcome.started)
            fail(file, QStringLiteral("chương trình chuyển đổi không chạy được"), log);
        if (outcome.stopped)
            fail(file, QStringLiteral("việc chuyển đã được dừng"), log);
        if (outcome.timedOut)
            fail(file, QStringLiteral("việc chuyển kéo dài quá %1 giây nên đã bị dừng; tệp cũ có lẽ bị hỏng")
                           .arg(limits.seconds),
                 log);
        if (outcome.status == QProcess::CrashExit)
            fail(file, QStringLiteral("trình đọc tệp cũ dừng bất thường hoặc cần quá nhiều bộ nhớ; tệp cũ có lẽ bị hỏng"),
                 log);
        // Code 3 with lines on standard output is an answer, not a failure: each non-blank line is
        // returned as one refusal. Without such a line it falls through and is reported as an
        // error like other non-zero codes.
        if (outcome.code == 3) {
            QStringList refused;
            for (const QByteArray &line : outcome.output.split('\n'))
                if (!line.trimmed().isEmpty())
                    refused << QString::fromUtf8(line.trimmed());
            if (!refused.isEmpty())
                return refused;
        }
        if (outcome.code != 0) {
            const QString word = lastWord(outcome.errors);
            fail(file, word.isEmpty() ? QStringLiteral("chương trình chuyển đổi báo lỗi %1").arg(outcome.code) : word, log);
        }
        // A child that says it is done has still to have made a database of ours.
        if (!QFileInfo(newFile).isFile() || !Integrity::tableProblems(newFile).isEmpty())
            fail(file, QStringLiteral("tệp mới không đủ các bảng"), log);
        return QStringList();
    };
}

} // namespace ConversionProcess
