#include "Tcvn3.h"
#include "ToolCommands.h"

#include <QByteArray>
#include <cstdio>

namespace {

QByteArray readAll(FILE *in)
{
    QByteArray data;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        data.append(buffer, qsizetype(n));
    return data;
}

} // namespace

int RunTcvn3Command(const QStringList &args)
{
    if (args.size() != 1 || (args[0] != QLatin1String("decode") && args[0] != QLatin1String("encode"))) {
        std::fputs("usage: dayhoc-tool tcvn3 decode|encode\n", stderr);
        return 2;
    }
    const QByteArray input = readAll(stdin);
    const QByteArray output = args[0] == QLatin1String("decode") ? Tcvn3::decode(input).toUtf8()
                                                                  : Tcvn3::encode(QString::fromUtf8(input));
    return WriteOutput(output);
}
