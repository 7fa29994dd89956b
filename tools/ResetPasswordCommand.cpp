#include "AppError.h"
#include "Database.h"
#include "Schema.h"
#include "Store.h"
#include "ToolCommands.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

// The school's administrator clears a forgotten system password. Anyone who can
// open the database file can change it anyway, so nothing is asked but a
// confirmation typed at the terminal.

namespace {

constexpr const char *usageLine = "usage: dayhoc-tool reset-password [DATABASE | --database FILE]\n";

bool confirmed(const QString &database)
{
    std::fprintf(stderr,
                 "This clears the system password of %s: authoring then opens with an empty system password.\n"
                 "Type yes to clear it: ",
                 qPrintable(database));
    std::fflush(stderr);
    QTextStream in(stdin);
    return in.readLine().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

} // namespace

int RunResetPasswordCommand(const QStringList &args)
{
    const QString database = DatabaseArgument(args);
    if (database.isEmpty()) {
        std::fputs(usageLine, stderr);
        return 2;
    }
    return WriteHoldingFolderLock(database, [&] {
        QSqlDatabase db = Database::connection(database);
        QSqlQuery rows(db);
        const QString table = Schema::QLHeThong::table;
        if (!rows.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !rows.next())
            Database::raise(rows.lastError(), table);
        if (rows.value(0).toInt() == 0) {
            std::fprintf(stderr, "dayhoc-tool: %s holds no system password row\n", qPrintable(database));
            return 1;
        }
        rows.finish();
        if (!confirmed(database)) {
            std::fputs("Nothing was changed.\n", stderr);
            return 1;
        }
        const QString column = columnName(Schema::QLHeThong::Mat_khau_he_thong);
        Store::of(database).run(QStringLiteral("password.reset"), [&](Writes &w) {
            w.exec(table, QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, column));
        });
        std::printf("The system password of %s is cleared. In \"Soạn bài\" give an empty system password, "
                    "then set a new one with the password button.\n",
                    qPrintable(database));
        return 0;
    });
}
