#pragma once

#include <QByteArray>

// TCVN3 and UTF-8 a block at a time, for files of any size in flat memory and
// at the speed of the bytes (the tool's tcvn3 command).
namespace Tcvn3Stream {

// UTF-8 to TCVN3 bytes. Works on the bytes: runs of ASCII are copied, composed
// letters go through a table, and only a letter followed by combining marks is
// composed first. What has no TCVN3 byte becomes '?' and is counted.
class Encoder {
public:
    struct Unencodable {
        qint64 count = 0;
        char32_t first = 0;
        qint64 line = 0;   // of the first, from 1
        qint64 column = 0; // of the first, in characters from 1
    };

    // Appends the bytes of the block to out. The last letter of a block waits
    // for the next (its marks may follow there); `last` ends the text.
    void feed(const char *data, qsizetype size, bool last, QByteArray &out);

    const Unencodable &unencodable() const { return m_unencodable; }

private:
    qsizetype run(const unsigned char *p, qsizetype n, bool last, QByteArray &out);
    void encode(const unsigned char *p, qsizetype end, qsizetype avail, QByteArray &out);
    const unsigned char *step(const unsigned char *p, const unsigned char *s, const unsigned char *end,
                              const unsigned char *limit, const char *first, char *&o);
    void put(char32_t ch, const char *first, char *&o);

    QByteArray m_pending;
    bool m_started = false;
    Unencodable m_unencodable;
    // Line and column where a block's output starts, kept until the first
    // character without a byte (whose place is counted in the output then).
    qint64 m_line = 1;
    qint64 m_column = 0;
};

// The UTF-8 of TCVN3 bytes (every byte its letter, as Tcvn3::decode reads it),
// appended to out.
void decode(const char *data, qsizetype size, QByteArray &out);

} // namespace Tcvn3Stream
