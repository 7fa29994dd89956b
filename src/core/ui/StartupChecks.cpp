#include "StartupChecks.h"

#include "AppError.h"
#include "Backup.h"
#include "Database.h"
#include "Integrity.h"
#include "Messages.h"
#include "Server.h"
#include "SingleInstance.h"
#include "Windows.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>


QString DamagedDatabaseText(const QString &databaseName)
{
    return QStringLiteral("Tệp cơ sở dữ liệu %1 bị hỏng.\n"
                          "Chương trình mở nó chỉ để đọc: xem bài và học được, nhưng không ghi được gì.\n"
                          "Hãy nhờ người quản trị lấy lại một bản sao lưu trong thư mục backup "
                          "(dayhoc-tool restore) hoặc kiểm tra tệp (dayhoc-tool check).")
        .arg(databaseName);
}

QString ReadOnlyDatabaseText(const QString &databaseName, bool unfinishedWrite)
{
    return QStringLiteral("Tệp cơ sở dữ liệu %1 chỉ cho phép đọc.\n"
                          "Chương trình mở nó chỉ để đọc: xem bài và học được, nhưng không ghi được gì.\n%2"
                          "Muốn ghi, hãy nhờ người quản trị cho phép ghi vào tệp và thư mục của nó.")
        .arg(databaseName,
             unfinishedWrite ? QStringLiteral("Tệp còn dở một lần ghi bị ngắt: chỉ khi ghi được, "
                                              "chương trình mới hoàn tác được lần ghi đó và đọc được tệp.\n")
                             : QString());
}

namespace {

// A server checks its own pages; the start sees that it answers, and the day's
// first start keeps a copy of its database in the folder's backup/.
void CheckServerAtStart(const QString &server, const QDate &today)
{
    try {
        Database::connection(server);
    } catch (const AppError &) {
        return; // the main window's load says that the server cannot be reached
    }
    try {
        Backup::dailyCopy(server, today);
    } catch (const AppError &e) {
        Messages::notice(QStringLiteral("Không sao lưu được cơ sở dữ liệu hôm nay:\n%1").arg(e.description()));
    }
}

} // namespace

QString LockedDatabaseText(const QString &databaseName)
{
    return QStringLiteral("Tệp cơ sở dữ liệu %1 đang bị chương trình khác khoá.\n"
                          "Hãy đợi chương trình đó ghi xong (hoặc đóng nó) rồi thử lại.")
        .arg(databaseName);
}

void CheckDatabaseAtStart(const QString &databaseName, const QDate &today)
{
    if (Server::isServer(databaseName)) {
        CheckServerAtStart(databaseName, today);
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
        Messages::notice(ReadOnlyDatabaseText(databaseName, Integrity::quickCheck(databaseName, StartCheckBudgetMs).state
                                                                == Integrity::State::CutShort));
        return; // a file that cannot change needs no new copy
    }
    // The check undoes a write a crash cut short (its journal) before it judges the file.
    const Integrity::Report report = Integrity::quickCheck(databaseName, StartCheckBudgetMs);
    if (report.state == Integrity::State::CutShort) {
        // The journal stayed (the write could not be undone here after all): the
        // same word as for a read-only file, never "damaged".
        Database::setReadOnly(databaseName, true);
        Messages::notice(ReadOnlyDatabaseText(databaseName, true));
        return;
    }
    if (report.state == Integrity::State::Locked) {
        // Busy is not damage: the file stays writable, and no copy is taken of a file mid-write.
        Messages::notice(LockedDatabaseText(databaseName));
        return;
    }
    if (report.state == Integrity::State::Damaged || !Integrity::tableProblems(databaseName).isEmpty()) {
        Database::setReadOnly(databaseName, true);
        Messages::notice(DamagedDatabaseText(databaseName));
        return; // a damaged copy would push a good one out of the seven kept
    }
    try {
        Backup::dailyCopy(databaseName, today);
    } catch (const AppError &e) {
        Messages::notice(QStringLiteral("Không sao lưu được cơ sở dữ liệu hôm nay:\n%1").arg(e.description()));
    }
}

void BringProgramForward()
{
    QWidget *workspace = Windows::find(QStringLiteral("MDISoanBai"));
    BringForward(workspace && workspace->isVisible() ? workspace : Windows::find(QStringLiteral("FrmMain")));
}
