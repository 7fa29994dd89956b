#include "Rtf.h"
#include "ToolCommands.h"

#include <QFile>
#include <QTextDocument>
#include <cstdio>

int RunRtfCommand(const QStringList &args)
{
    if (args.size() != 2 || (args[0] != QLatin1String("text") && args[0] != QLatin1String("html"))) {
        std::fputs("usage: dayhoc-tool rtf text|html FILE\n", stderr);
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "dayhoc-tool: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QByteArray rtf = file.readAll();
    QByteArray output;
    if (args[0] == QLatin1String("text")) {
        output = Rtf::plainText(rtf).toUtf8();
    } else {
        QTextDocument document;
        Rtf::read(rtf, &document);
        output = document.toHtml().toUtf8();
    }
    if (!output.isEmpty() && !output.endsWith('\n'))
        output += '\n';
    return WriteOutput(output);
}
