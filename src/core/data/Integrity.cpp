#include "Integrity.h"

#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>

#include <memory>

namespace {

struct Budget {
    QElapsedTimer clock;
    qint64 limitMs = 0;
};

int stopWhenSpent(void *data)
{
    auto *budget = static_cast<Budget *>(data);
    return budget->limitMs > 0 && budget->clock.elapsed() > budget->limitMs ? 1 : 0;
}

Integrity::Report run(const QString &databasePath, const char *pragma, int budgetMs)
{
    Integrity::Report report;
    sqlite3 *raw = nullptr;
    const QByteArray name = QFile::encodeName(databasePath);
    int rc = sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    if (rc != SQLITE_OK) {
        report.state = Integrity::State::Damaged;
        report.problems << QString::fromUtf8(sqlite3_errstr(rc));
        return report;
    }
    Budget budget;
    budget.limitMs = budgetMs;
    budget.clock.start();
    sqlite3_progress_handler(raw, 1000, stopWhenSpent, &budget);
    sqlite3_stmt *stmt = nullptr;
    rc = sqlite3_prepare_v2(raw, pragma, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            if (line != QLatin1String("ok"))
                report.problems << line;
        }
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_INTERRUPT) {
        report.state = report.problems.isEmpty() ? Integrity::State::Unfinished : Integrity::State::Damaged;
    } else if (rc != SQLITE_DONE) {
        report.state = Integrity::State::Damaged;
        report.problems << QString::fromUtf8(sqlite3_errmsg(raw));
    } else if (!report.problems.isEmpty()) {
        report.state = Integrity::State::Damaged;
    }
    return report;
}

} // namespace

namespace Integrity {

Report quickCheck(const QString &databasePath, int budgetMs)
{
    return run(databasePath, "PRAGMA quick_check", budgetMs);
}

Report fullCheck(const QString &databasePath)
{
    return run(databasePath, "PRAGMA integrity_check", 0);
}

} // namespace Integrity
