/*
 * Converts an RTF file to plain text or HTML on standard output, handing each converted part to
 * WriteOutput as it comes; a part that cannot be written makes the command fail.
 */
#include "Rtf.h"
#include "ToolCommands.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

int RunRtfCommand(const QStringList &args)
{
    if (args.size() != 2 || (args[0] != QLatin1String("text") && args[0] != QLatin1String("html"))) {
        std::fputs("usage: dayhoc-tool rtf text|html FILE\n", stderr);
        return 2;
    }
    const QString &name = args[1];
    if (QFileInfo(name).isDir()) {
        std::fprintf(stderr, "dayhoc-tool: cannot read %s: it is a folder, not a file\n", qPrintable(name));
        return 1;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "dayhoc-tool: cannot read %s: %s\n", qPrintable(name), qPrintable(file.errorString()));
        return 1;
    }
    const QByteArray rtf = file.readAll();
    // readAll returns whatever it got even when reading broke off, so only the file's error state
    // tells a cut-off text from a whole one.
    if (file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "dayhoc-tool: cannot read %s: %s\n", qPrintable(name), qPrintable(file.errorString()));
        return 1;
    }
    if (args[0] == QLatin1String("html"))
        return Rtf::writeHtml(rtf, [](const QByteArray &part) { return WriteOutput(part) == 0; }) ? 0 : 1;
    // The text ends with a new line, as a text file does.
    char last = '\n';
    // Remembers the final character written. It starts as a new line, so an empty text stays empty
    // instead of gaining a blank line.
    const bool written = Rtf::writePlainText(rtf, [&last](const QByteArray &part) {
        last = part.back();
        return WriteOutput(part) == 0;
    });
    if (!written)
        return 1;
    return last == '\n' ? 0 : WriteOutput(QByteArray(1, '\n'));
}
