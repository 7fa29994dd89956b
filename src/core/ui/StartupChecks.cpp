#include "StartupChecks.h"

#include "AppError.h"
#include "Backup.h"
#include "DataFolder.h"
#include "Database.h"
#include "Integrity.h"
#include "Messages.h"
#include "Server.h"
#include "SingleInstance.h"
#include "Windows.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>


QString DamagedDatabaseText(const QString &databaseName)
{
    return QStringLiteral("Tệp cơ sở dữ liệu %1 bị hỏng.\n"
                          "Chương trình mở nó chỉ để đọc: xem bài và học được, nhưng không ghi được gì.\n"
                          "Hãy nhờ người quản trị lấy lại một bản sao lưu trong thư mục backup "
                          "(dayhoc-tool restore) hoặc kiểm tra tệp (dayhoc-tool check).")
        .arg(databaseName);
}

QString ReadOnlyDatabaseText(const QString &databaseName)
{
    // The installed program's folder is the group's: what a user outside it lacks is the group.
    const QString remedy = InSystemDataFolder()
                               ? QStringLiteral("Muốn ghi, hãy nhờ người quản trị thêm tài khoản này vào nhóm dayhoc "
                                                "(sudo adduser TÊN dayhoc), rồi đăng nhập lại.")
                               : QStringLiteral("Muốn ghi, hãy nhờ người quản trị cho phép ghi vào tệp và thư mục của nó.");
    return QStringLiteral("Tệp cơ sở dữ liệu %1 chỉ cho phép đọc.\n"
                          "Chương trình mở nó chỉ để đọc: xem bài và học được, nhưng không ghi được gì.\n%2")
        .arg(databaseName, remedy);
}

namespace {

void noteCopyFault(const QString &fault)
{
    Messages::notice(QStringLiteral("Không sao lưu được cơ sở dữ liệu hôm nay:\n%1").arg(fault));
}

// The day's copy, on the worker: why it could not be made, or "" (a copy the
// program's close stopped is no fault to tell).
QString daysCopyFault(const QString &databaseName, const QDate &today, const std::stop_token &stop)
{
    try {
        Backup::dailyCopy(databaseName, today, Backup::Generations, stop);
    } catch (const AppError &e) {
        if (!stop.stop_requested())
            return e.description();
    }
    return {};
}

} // namespace

BesideOutcome CheckAndCopy(const QString &databaseName, const QDate &today, std::stop_token stop)
{
    BesideOutcome outcome;
    const Integrity::Report report = Integrity::quickCheck(databaseName, 0, stop);
    if (report.state == Integrity::State::Damaged) {
        outcome.damaged = true;
        return outcome; // a damaged copy would push a good one out of the seven kept
    }
    if (stop.stop_requested())
        return outcome; // the program closes: what was read found nothing, and no copy is begun
    if (report.state != Integrity::State::Whole && report.state != Integrity::State::Unfinished)
        return outcome; // busy or cut short since the first look: no copy of a file mid-write
    outcome.copyFault = daysCopyFault(databaseName, today, stop);
    return outcome;
}

QString LockedDatabaseText(const QString &databaseName)
{
    return QStringLiteral("Tệp cơ sở dữ liệu %1 đang bị chương trình khác khoá.\n"
                          "Hãy đợi chương trình đó ghi xong (hoặc đóng nó) rồi thử lại.")
        .arg(databaseName);
}

namespace {

struct BesideRun {
    QString databaseName;
    QThread *thread = nullptr;
    std::shared_ptr<BesideOutcome> outcome;
    std::stop_source stop; // asked when the program closes
};

std::optional<BesideRun> &besideRun()
{
    static std::optional<BesideRun> run;
    return run;
}

// The work on a worker beside the main window; its outcome is said on the main
// thread, once, when it ends (unless someone waited for it before).
void startBeside(const QString &databaseName, std::function<BesideOutcome(std::stop_token)> work)
{
    auto outcome = std::make_shared<BesideOutcome>();
    std::stop_source stop;
    QThread *thread = QThread::create([work = std::move(work), outcome, token = stop.get_token()] { *outcome = work(token); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, qApp, [] { EndDatabaseCheck(); }, Qt::QueuedConnection);
    besideRun() = BesideRun{databaseName, thread, outcome, stop};
    thread->start();
}

// A server checks its own pages; the start sees that it answers (and brings
// its database up to date), and the day's first start keeps a copy of its
// database in the folder's backup/. The copy is one snapshot of the server,
// read on a connection of its own beside the main window: writes need not wait
// for it, since none made after the snapshot's moment gets into it.
void BeginServerCopy(const QString &server, const QDate &today)
{
    try {
        Database::connection(server);
    } catch (const AppError &) {
        return; // the main window's load says that the server cannot be reached
    }
    startBeside(server, [server, today](std::stop_token stop) {
        BesideOutcome outcome;
        outcome.copyFault = daysCopyFault(server, today, stop);
        return outcome;
    });
}

} // namespace

void BeginDatabaseCheck(const QString &databaseName, const QDate &today)
{
    if (Server::isServer(databaseName)) {
        BeginServerCopy(databaseName, today);
        return;
    }
    if (!QFileInfo(databaseName).isFile())
        return; // the main window's load says that the file is missing
    // A file the teacher marked read-only (no write permission for anyone), or one
    // in a folder where its journal cannot be made, is opened read-only; root's
    // right to write anyway is not taken as the teacher's consent. A write a
    // crash cut short cannot be undone in it, and is no damage either.
    if (!Integrity::mayWrite(databaseName)) {
        Database::setReadOnly(databaseName, true);
        // A write cut short leaves nothing to read: the main window's load says
        // so, in one box; "xem bài và học được" here would promise what it cannot give.
        if (Integrity::firstLook(databaseName).state != Integrity::State::CutShort)
            Messages::notice(ReadOnlyDatabaseText(databaseName));
        return; // a file that cannot change needs no new copy
    }
    // The look undoes a write a crash cut short (its journal) before it judges the file.
    const Integrity::Report look = Integrity::firstLook(databaseName);
    if (look.state == Integrity::State::CutShort) {
        // The journal stayed (the write could not be undone here after all):
        // never "damaged"; the main window's load says why nothing can be read.
        Database::setReadOnly(databaseName, true);
        return;
    }
    if (look.state == Integrity::State::Locked) {
        // Busy is not damage: the file stays writable, and no copy is taken of a file mid-write.
        Messages::notice(LockedDatabaseText(databaseName));
        return;
    }
    if (look.state == Integrity::State::Damaged || !Integrity::tableProblems(databaseName).isEmpty()) {
        Database::setReadOnly(databaseName, true);
        Messages::notice(DamagedDatabaseText(databaseName));
        return;
    }
    // Every page is read on a worker while the main window opens: the start no
    // longer grows with the file. Writes wait for the verdict (Database::awaitCheck).
    auto verdict = std::make_shared<std::promise<bool>>();
    Database::checkBeside(databaseName, verdict->get_future().share());
    startBeside(
        databaseName,
        [databaseName, today, verdict](std::stop_token stop) {
            const BesideOutcome outcome = CheckAndCopy(databaseName, today, stop);
            verdict->set_value(outcome.damaged);
            return outcome;
        });
}

std::optional<int> EndDatabaseCheck()
{
    std::optional<BesideRun> run = std::exchange(besideRun(), std::nullopt);
    if (!run)
        return std::nullopt;
    QPointer<QThread> thread = run->thread;
    if (thread && !thread->isFinished()) {
        // The windows stay alive meanwhile; the exit button ends this loop with its code.
        constexpr int checkEnded = std::numeric_limits<int>::min();
        QEventLoop loop;
        QObject::connect(thread, &QThread::finished, &loop, [&loop] { loop.exit(checkEnded); });
        if (!thread->isFinished()) {
            const int code = loop.exec();
            if (code != checkEnded)
                return code; // the program ends: nothing more is written
        }
    }
    if (thread)
        thread->wait();
    Database::awaitCheck(run->databaseName); // unless a write took the verdict already
    if (run->outcome->damaged)
        Messages::notice(DamagedDatabaseText(run->databaseName));
    else if (!run->outcome->copyFault.isEmpty())
        noteCopyFault(run->outcome->copyFault);
    return std::nullopt;
}

void StopDatabaseCheck()
{
    std::optional<BesideRun> run = std::exchange(besideRun(), std::nullopt);
    const QPointer<QThread> thread = run ? run->thread : nullptr;
    if (!run || !thread)
        return;
    // A server's stop reaches it over the network: asked from a thread of its
    // own, so that a server out of reach holds up nothing. A file's check and
    // copy look at the stop between their small steps. A copy that has not
    // ended by the time the wait ends leaves only its hidden new file (removed
    // at the next day's copy), never a copy of the day.
    std::thread([stop = run->stop]() mutable { stop.request_stop(); }).detach();
    thread->wait(QDeadlineTimer(StopWaitMs));
}

void CheckDatabaseAtStart(const QString &databaseName, const QDate &today)
{
    BeginDatabaseCheck(databaseName, today);
    EndDatabaseCheck();
}

void BringProgramForward()
{
    QWidget *workspace = Windows::find(QStringLiteral("MDISoanBai"));
    BringForward(workspace && workspace->isVisible() ? workspace : Windows::find(QStringLiteral("FrmMain")));
}
