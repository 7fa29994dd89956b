#include "StartupChecks.h"

#include "AppError.h"
#include "Backup.h"
#include "Database.h"
#include "Integrity.h"
#include "Messages.h"
#include "SingleInstance.h"
#include "Windows.h"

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

void CheckDatabaseAtStart(const QString &databaseName, const QDate &today)
{
    if (!QFileInfo(databaseName).isFile())
        return; // the main window's load says that the file is missing
    const Integrity::Report report = Integrity::quickCheck(databaseName, StartCheckBudgetMs);
    if (report.state == Integrity::State::Damaged) {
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
