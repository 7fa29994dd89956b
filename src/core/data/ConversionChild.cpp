/*
 * Runs a conversion tool as a child process with bounds on its memory, time and error output, and
 * puts its end into words for the user. run() waits in a local event loop while signal handlers
 * fill one Outcome; a timeout, a flood of errors or a stop kills the child, and its finished
 * signal then ends the loop. From that Outcome, failure() names an abnormal end and may write a
 * log, while lastWord() finds the tool's own message in an error stream and failureText() builds
 * the final text.
 */
#include "ConversionChild.h"

#include "AppError.h"
#include "FileWriter.h"
#include "ProgramLock.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <sys/resource.h>

namespace {

// The start and the end of a stream that may be far too long to keep: a
// looping reader writes its warnings by the megabyte.
struct BoundedText {
    explicit BoundedText(qint64 bound) : limit(bound) {}

    qint64 limit;
    QByteArray head;
    QByteArray tail;
    // Counts dropped bytes too, so text() can tell how many are missing.
    qint64 total = 0;

    // Fills the head once, then keeps only the newest bytes in the tail. With a limit of 10,
    // "abcdefgh" and then "ijkl" leave the head "abcde" and the tail "hijkl"; of the 12 bytes
    // counted, 2 are reported as left out.
    void add(const QByteArray &bytes)
    {
        total += bytes.size();
        const qint64 half = limit / 2;
        qsizetype taken = 0;
        if (head.size() < half) {
            taken = qsizetype(std::min<qint64>(half - head.size(), bytes.size()));
            head += bytes.left(taken);
        }
        tail += bytes.mid(taken);
        if (tail.size() > half)
            tail = tail.right(qsizetype(half));
    }

    QByteArray text() const
    {
        const qint64 left = total - head.size() - tail.size();
        if (left <= 0)
            return head + tail;
        return head + "\n[... " + QByteArray::number(left) + " bytes left out ...]\n" + tail;
    }
};

// Whether the error stream says more than the tool's own last word: what the
// reader of old files reported is worth keeping.
bool saysMore(const QByteArray &errors)
{
    for (const QByteArray &line : errors.split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith("dayhoc-tool: "))
            return true;
    return false;
}

} // namespace

namespace ConversionChild {

Outcome run(const QString &tool, const QStringList &arguments, const Limits &limits, const Watch &watch)
{
    QProcess child;
    child.setProgram(tool);
    child.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    ProgramLock::handDown(environment);
    child.setProcessEnvironment(environment);
    const rlim_t memory = rlim_t(limits.memoryBytes);
    // Runs in the child just before the tool replaces it, so the bound does not touch this
    // process. Soft and hard limit are equal, which keeps an unprivileged tool from raising its
    // own.
    child.setChildProcessModifier([memory] {
        const struct rlimit bound = {memory, memory};
        ::setrlimit(RLIMIT_AS, &bound);
    });
    BoundedText errors{limits.logBytes};
    BoundedText output{qint64(4) << 20};
    Outcome outcome;
    QEventLoop loop;
    QObject::connect(&child, &QProcess::readyReadStandardError, [&] {
        errors.add(child.readAllStandardError());
        // Tests the bytes received, not the bytes kept, since the kept text stops growing at its
        // limit. The flag makes the kill happen once.
        if (errors.total > limits.floodBytes && !outcome.flooded) {
            outcome.flooded = true;
            child.kill();
        }
    });
    QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] { output.add(child.readAllStandardOutput()); });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    // A child that fails to start emits no finished signal; without this handler the loop would
    // wait forever.
    QObject::connect(&child, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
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
    child.start();
    clock.start(limits.seconds * 1000);
    // Declared last, so it is destroyed before the child and the outcome that the stop callback
    // refers to.
    std::unique_ptr<QObject> shown;
    if (watch)
        shown = watch([&] {
            outcome.stopped = true;
            child.kill();
        });
    // The child may already have failed or ended here, and a quit() sent before exec() has no
    // effect, so the loop is entered only while there is something to wait for.
    if (outcome.started && child.state() != QProcess::NotRunning)
        loop.exec();
    clock.stop();
    child.waitForFinished(-1);
    // Takes what is still in the pipes' buffers after the last read signal.
    errors.add(child.readAllStandardError());
    output.add(child.readAllStandardOutput());
    outcome.status = child.exitStatus();
    outcome.code = child.exitCode();
    outcome.output = output.text();
    outcome.errors = errors.text();
    outcome.errorBytes = errors.total;
    return outcome;
}

QString logPathFor(const QString &databaseFile)
{
    // Only the last suffix is dropped: "Truong.2.mdb" gives "Truong.2.chuyen-doi.log".
    const QFileInfo info(databaseFile);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".chuyen-doi.log"));
}

// An empty result means the tool ended by itself, whatever its exit code, so the caller still has
// to look at that. A killed child also reports CrashExit; the stop, flood and timeout flags are
// therefore tested before it. `log` must not be null and ends up empty unless a log was written.
QString failure(const Outcome &outcome, const Limits &limits, const QString &tool, const QStringList &arguments,
                const QString &logBeside, QString *log)
{
    QString verdict;
    if (!outcome.started)
        verdict = QStringLiteral("did not start");
    else if (outcome.stopped)
        verdict = QStringLiteral("stopped by the user");
    else if (outcome.flooded)
        verdict = QStringLiteral("stopped after %1 MB on its error stream").arg(outcome.errorBytes >> 20);
    else if (outcome.timedOut)
        verdict = QStringLiteral("stopped after %1 seconds").arg(limits.seconds);
    else if (outcome.status == QProcess::CrashExit)
        verdict = QStringLiteral("ended abnormally (a crash, or more memory than %1 MB)").arg(limits.memoryBytes >> 20);
    else
        verdict = QStringLiteral("exit code %1").arg(outcome.code);
    *log = logPathFor(logBeside);
    try {
        if (outcome.abnormal() || saysMore(outcome.errors))
            FileWriter::write(*log, QStringLiteral("%1 %2: %3\n\n").arg(tool, arguments.join(u' '), verdict).toUtf8()
                                        + outcome.errors);
        else
            log->clear();
    } catch (const AppError &) {
        log->clear(); // the conversion's own outcome matters more than its log
    }
    if (!outcome.started)
        return QStringLiteral("chương trình chuyển đổi không chạy được");
    if (outcome.stopped)
        return QStringLiteral("việc chuyển đã được dừng");
    if (outcome.flooded)
        return QStringLiteral("trình đọc tệp cũ báo lỗi lặp đi lặp lại không dừng nên đã bị dừng; tệp cũ có lẽ bị hỏng");
    if (outcome.timedOut)
        return QStringLiteral("việc chuyển kéo dài quá %1 giây nên đã bị dừng; tệp cũ có lẽ bị hỏng").arg(limits.seconds);
    if (outcome.status == QProcess::CrashExit)
        return QStringLiteral("trình đọc tệp cũ dừng bất thường hoặc cần quá nhiều bộ nhớ; tệp cũ có lẽ bị hỏng");
    return {};
}

// Searches from the end, so the latest message wins; 13 is the length of the prefix that is cut
// off. Without a prefixed line the result is empty.
QString lastWord(const QByteArray &errors)
{
    const QList<QByteArray> lines = errors.trimmed().split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->startsWith("dayhoc-tool: "))
            return QString::fromUtf8(it->mid(13)).trimmed();
    return {};
}

QString failureText(const QString &file, const QString &why, const QString &log)
{
    // The tool's own words may end in a full stop already.
    QString reason = why;
    // The sentence below adds its own full stop, so "abc..." goes in as "abc".
    while (reason.endsWith(u'.'))
        reason.chop(1);
    QString text = QStringLiteral("Không chuyển được %1: %2.\nTệp cũ vẫn như trước.").arg(file, reason);
    if (!log.isEmpty())
        text += QStringLiteral(" Những gì trình đọc tệp cũ báo được ghi trong %1.").arg(QDir::toNativeSeparators(log));
    return text;
}

} // namespace ConversionChild
