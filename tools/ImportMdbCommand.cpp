#include "ConversionChild.h"
#include "JetCodePage.h"
#include "JetImport.h"
#include "ToolCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// The option the command gives its own child: the conversion itself, run there.
const QLatin1String InChild("--in-child");

// Returns the exit code as well, so that a caller can end with "return usage()".
int usage()
{
    std::fputs("usage: dayhoc-tool import-mdb OLD.mdb NEW.mdb [--codepage 1252|1258|auto] [--pictures OLD_DIR]"
               " [--accept-losses]\n"
               "       dayhoc-tool import-mdb OLD.mdb NEW.mdb --refusals-only   (the program's own conversion:"
               " the values refused, one a line; exit 3 when there are any)\n",
               stderr);
    return 2;
}

// The conversion in this process: the program's child (--refusals-only) or
// the command's own (--in-child), each already bounded by its parent, which
// hands its folder lock down.
int convertHere(const QStringList &files, const JetImport::Options &options, bool refusalsOnly)
{
    if (refusalsOnly) {
        const QStringList refused = JetImport::convertDatabase(files[0], files[1]);
        const int written = WriteOutput(refused.isEmpty() ? QByteArray() : (refused.join(u'\n') + u'\n').toUtf8());
        return refused.isEmpty() ? written : 3;
    }
    const JetImport::Report report = JetImport::importFile(files[0], files[1], options);
    const int written = WriteOutput(JetImport::reportText(report).toUtf8());
    // As for the class lists: 3 tells a script that something was refused.
    return report.losses() && (!options.acceptLosses || !report.written) ? 3 : written;
}

// The command as a user runs it: the folder's lock held here, the conversion
// in a child of its own under the program's bounds, so that a damaged file the
// reader loops on ends with a message instead of filling the disk and memory.
int convertBounded(const QStringList &args, const QStringList &files)
{
    const bool targetThere = QFileInfo::exists(files[1]);
    const QString tool = QCoreApplication::applicationFilePath();
    const QStringList arguments = QStringList{QStringLiteral("import-mdb")} + args + QStringList{InChild};
    const ConversionChild::Limits limits;
    const ConversionChild::Outcome outcome = ConversionChild::run(tool, arguments, limits);
    QString log;
    const QString why = ConversionChild::failure(outcome, limits, tool, arguments, files[1], &log);
    if (!why.isEmpty()) {
        // What a child cut short may have left is no database of ours.
        if (!targetThere) {
            QFile::remove(files[1]);
            QFile::remove(files[1] + QStringLiteral("-journal"));
        }
        const QString text = ConversionChild::failureText(QFileInfo(files[0]).fileName(), why, log);
        std::fprintf(stderr, "dayhoc-tool: %s Chưa ghi gì.\n", qPrintable(QString(text).replace(u'\n', u' ')));
        return 1;
    }
    const int written = WriteOutput(outcome.output);
    for (const QByteArray &line : outcome.errors.split('\n'))
        if (line.startsWith("dayhoc-tool: "))
            std::fprintf(stderr, "%s\n", line.constData());
    if (!log.isEmpty())
        std::fprintf(stderr, "dayhoc-tool: what the reader of the old file reported is kept in %s\n", qPrintable(log));
    return outcome.code != 0 ? outcome.code : written;
}

} // namespace

int RunImportMdbCommand(const QStringList &args)
{
    QStringList files;
    JetImport::Options options;
    bool refusalsOnly = false;
    bool inChild = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--refusals-only")) {
            refusalsOnly = true;
        } else if (a == InChild) {
            inChild = true;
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
        if (refusalsOnly || inChild)
            return convertHere(files, options, refusalsOnly);
        return convertBounded(args, files);
    });
}
