#include "Tcvn3Stream.h"
#include "ToolCommands.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>

// Converts standard input to standard output a block at a time, so a file of any
// size goes through in flat memory. Encoding never loses a character silently:
// what has no TCVN3 byte is reported, and fails the command unless --lossy.

namespace {

// Large blocks: few reads and writes, and the encoder's fast loop runs long.
constexpr size_t BlockSize = 1 << 20;

QString described(char32_t ch)
{
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(QString::fromUcs4(&ch, 1), QString::number(uint(ch), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

} // namespace

int RunTcvn3Command(const QStringList &args)
{
    const bool decode = args.size() == 1 && args[0] == QLatin1String("decode");
    const bool encode = !args.isEmpty() && args[0] == QLatin1String("encode") &&
                        (args.size() == 1 || (args.size() == 2 && args[1] == QLatin1String("--lossy")));
    if (!decode && !encode) {
        std::fputs("usage: dayhoc-tool tcvn3 decode|encode [--lossy]   (standard input to standard output)\n", stderr);
        return 2;
    }
    const bool lossy = args.size() == 2;
    Tcvn3Stream::Encoder encoder;
    QByteArray input(qsizetype(BlockSize), Qt::Uninitialized);
    char *const buffer = input.data();
    QByteArray out;
    for (;;) {
        const size_t n = std::fread(buffer, 1, BlockSize, stdin);
        if (n == 0 && std::ferror(stdin)) {
            std::fprintf(stderr, "dayhoc-tool: cannot read standard input: %s\n", std::strerror(errno));
            return 1;
        }
        const bool last = n == 0;
        out.resize(0); // keeps its room for the next block
        if (decode)
            Tcvn3Stream::decode(buffer, qsizetype(n), out);
        else
            encoder.feed(buffer, qsizetype(n), last, out);
        if (!out.isEmpty() && WriteOutput(out) != 0)
            return 1;
        if (last)
            break;
    }
    const Tcvn3Stream::Encoder::Unencodable &missing = encoder.unencodable();
    if (missing.count == 0)
        return 0;
    std::fprintf(stderr,
                 "dayhoc-tool: %lld character(s) have no TCVN3 byte%s; the first is %s at line %lld, column %lld\n",
                 static_cast<long long>(missing.count), lossy ? " and were written as '?'" : "",
                 qPrintable(described(missing.first)), static_cast<long long>(missing.line),
                 static_cast<long long>(missing.column));
    return lossy ? 0 : 2;
}
