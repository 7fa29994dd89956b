#include "Tcvn3.h"
#include "ToolCommands.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>

// Converts standard input to standard output a block at a time, so a file of any
// size goes through in flat memory. Encoding never loses a character silently:
// what has no TCVN3 byte is reported, and fails the command unless --lossy.

namespace {

constexpr size_t BlockSize = 1 << 16;

struct Unencodable {
    qint64 count = 0;
    char32_t first = 0;
    qint64 line = 0;
    qint64 column = 0;
};

class Encoder {
public:
    // Encodes the text up to its last character that begins a new letter: a
    // combining mark after it may still arrive with the next block.
    QByteArray feed(const QString &text, bool last)
    {
        m_pending += text;
        qsizetype end = m_pending.size();
        if (!last) {
            while (end > 0 && !startsLetter(m_pending, end - 1))
                --end;
            if (end > 0)
                --end; // the letter itself waits for its marks
            if (end == 0 && m_pending.size() > qsizetype(BlockSize))
                end = m_pending.size(); // marks without a letter: nothing to wait for
        }
        const QString ready = Tcvn3::composed(m_pending.left(end));
        m_pending.remove(0, end);
        QByteArray out;
        out.reserve(ready.size());
        for (qsizetype i = 0; i < ready.size(); ++i) {
            char32_t ch = ready[i].unicode();
            if (QChar::isHighSurrogate(ch) && i + 1 < ready.size() && ready[i + 1].isLowSurrogate()) {
                ch = QChar::surrogateToUcs4(ready[i], ready[i + 1]);
                ++i;
            }
            ++m_column;
            const int byte = Tcvn3::encodeChar(ch);
            if (byte < 0) {
                if (m_unencodable.count++ == 0)
                    m_unencodable = {1, ch, m_line, m_column};
                out += '?';
            } else {
                out += char(byte);
            }
            if (ch == U'\n') {
                ++m_line;
                m_column = 0;
            }
        }
        return out;
    }

    const Unencodable &unencodable() const { return m_unencodable; }

private:
    static bool startsLetter(const QString &text, qsizetype i)
    {
        const QChar c = text[i];
        return !c.isLowSurrogate() && QChar::combiningClass(c.unicode()) == 0 && c.category() != QChar::Mark_NonSpacing;
    }

    QString m_pending;
    Unencodable m_unencodable;
    qint64 m_line = 1;
    qint64 m_column = 0;
};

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
    QStringDecoder utf8(QStringDecoder::Utf8);
    Encoder encoder;
    char buffer[BlockSize];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        if (n == 0 && std::ferror(stdin)) {
            std::fprintf(stderr, "dayhoc-tool: cannot read standard input: %s\n", std::strerror(errno));
            return 1;
        }
        const bool last = n == 0;
        const QByteArrayView block(buffer, qsizetype(n));
        const QByteArray out = decode ? Tcvn3::decode(block.toByteArray()).toUtf8()
                                      : encoder.feed(last ? QString() : utf8.decode(block), last);
        if (!out.isEmpty() && WriteOutput(out) != 0)
            return 1;
        if (last)
            break;
    }
    const Unencodable &missing = encoder.unencodable();
    if (missing.count == 0)
        return 0;
    std::fprintf(stderr,
                 "dayhoc-tool: %lld character(s) have no TCVN3 byte%s; the first is %s at line %lld, column %lld\n",
                 static_cast<long long>(missing.count), lossy ? " and were written as '?'" : "",
                 qPrintable(described(missing.first)), static_cast<long long>(missing.line),
                 static_cast<long long>(missing.column));
    return lossy ? 0 : 2;
}
