#include "AppError.h"
#include "JetCodePage.h"
#include "JetImport.h"
#include "ToolCommands.h"

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: dayhoc-tool import-mdb OLD.mdb NEW.mdb [--codepage 1252|1258|auto] [--pictures OLD_DIR]"
               " [--accept-losses]\n"
               "       dayhoc-tool import-mdb OLD.mdb NEW.mdb --refusals-only   (the program's own conversion:"
               " the values refused, one a line; exit 3 when there are any)\n",
               stderr);
    return 2;
}

} // namespace

int RunImportMdbCommand(const QStringList &args)
{
    QStringList files;
    JetImport::Options options;
    bool refusalsOnly = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--refusals-only")) {
            refusalsOnly = true;
        } else if (a == QLatin1String("--accept-losses")) {
            options.acceptLosses = true;
        } else if (a == QLatin1String("--codepage") && i + 1 < args.size()) {
            const QString page = args[++i];
            if (page == QLatin1String("auto")) {
                options.page.reset();
            } else if (const auto p = JetCodePage::fromNumber(page.toInt())) {
                options.page = p;
            } else {
                return usage();
            }
        } else if (a == QLatin1String("--pictures") && i + 1 < args.size()) {
            options.picturesFrom = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            files << a;
        }
    }
    if (files.size() != 2)
        return usage();
    return WriteHoldingFolderLock(files[1], [&] {
        if (refusalsOnly) {
            const QStringList refused = JetImport::convertDatabase(files[0], files[1]);
            const int written = WriteOutput(refused.isEmpty() ? QByteArray() : (refused.join(u'\n') + u'\n').toUtf8());
            return refused.isEmpty() ? written : 3;
        }
        const JetImport::Report report = JetImport::importFile(files[0], files[1], options);
        const int written = WriteOutput(JetImport::reportText(report).toUtf8());
        // As for the class lists: 3 tells a script that something was refused.
        return report.losses() && !options.acceptLosses ? 3 : written;
    });
}
