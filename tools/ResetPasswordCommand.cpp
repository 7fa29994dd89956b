#include "PasswordWrite.h"
#include "Store.h"
#include "ToolCommands.h"

#include <QTextStream>
#include <cstdio>

// The school's administrator clears a forgotten system password. Anyone who can
// open the database file can change it anyway, so nothing is asked but a
// confirmation typed at the terminal.

namespace {

constexpr const char *usageLine = "usage: dayhoc-tool reset-password [DATABASE | --database FILE]\n";

// Reads one line: "yes" confirms in any letter case and with spaces around it. End of input reads
// as an empty line, so it declines.
bool confirmed(const QString &database)
{
    std::fprintf(stderr,
                 "This clears the system password of %s: authoring then opens with an empty system password.\n"
                 "Type yes to clear it: ",
                 qPrintable(database));
    // The prompt ends without a newline, so it is flushed before the read starts waiting.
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
        if (!HasSystemPasswordRow(database)) {
            std::fprintf(stderr, "dayhoc-tool: %s holds no system password row\n", qPrintable(database));
            return 1;
        }
        if (!confirmed(database)) {
            std::fputs("Nothing was changed.\n", stderr);
            return 1;
        }
        ClearSystemPassword(Store::of(database));
        std::printf("The system password of %s is cleared. In \"Soạn bài\" give an empty system password, "
                    "then set a new one with the password button.\n",
                    qPrintable(database));
        return 0;
    });
}
