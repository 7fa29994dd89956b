#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <functional>
#include <optional>

class QIODevice;

// Spreadsheet files saved as CSV, as LibreOffice and Excel write them.
namespace Csv {

// How the bytes of a file are read as text.
enum class Encoding { Auto, Utf8, Utf16, Tcvn3, Cp1258 };

// The name a person gives an encoding ("utf-8", "utf-16", "tcvn3", "1258",
// "auto"), and back; nothing for a name that is none.
std::optional<Encoding> encodingNamed(const QString &name);
QString encodingName(Encoding encoding);

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8; // the one the text was read by, never Auto
};

// The text of a file. Auto: UTF-16 when it starts with its byte-order mark
// (Excel's "Unicode Text"), UTF-8 when it is UTF-8 (with or without its mark),
// also when a few bytes of the whole file are not (each becomes U+FFFD);
// else TCVN3, as older Vietnamese spreadsheets were saved, or Windows-1258, as
// Excel saves CSV on Vietnamese Windows: the reading that gives Vietnamese words
// decides. Windows-1258's tone marks are composed onto their letters.
Decoded decode(const QByteArray &bytes, Encoding encoding = Encoding::Auto);

// A file's text a piece at a time, read as decode() reads the whole file. An
// automatic reading looks over all the bytes first (the whole file decides, not
// its first lines), then reads the text from the first byte again; only a block
// of bytes and its piece of text are held at a time. Throws AppError when the
// device cannot be read.
class TextReader {
public:
    explicit TextReader(QIODevice &device, Encoding encoding = Encoding::Auto, qsizetype blockBytes = 1 << 16);

    Encoding encoding() const { return m_encoding; } // never Auto
    // The next piece of the text; empty only at the end.
    QString next();
    // The rest of the text at once, with the reading.
    Decoded readAll();

private:
    QByteArray readBlock();
    QByteArray nextPiece();
    void rewind();
    [[noreturn]] void cannotRead() const;

    QIODevice &m_device;
    Encoding m_encoding;
    qsizetype m_blockBytes;
    QByteArray m_rest; // read, not yet given out
    bool m_atEnd = false;
    bool m_first = true;
    QStringDecoder m_utf16;
};

// The text as the one piece a reader of records takes.
std::function<QString()> onePiece(const QString &text);

// One record of a file and the line it starts on (counted from 1).
struct Record {
    int line = 0;
    QStringList fields;
    bool unclosedQuote = false; // a quote opened on this line is never closed
};

// The records of a CSV text. The separator is the one of comma, semicolon and
// tab that the first line holds most often (outside quotes). A quoted field may
// hold separators, doubled quotes and line breaks. Lines of CR LF, LF or CR.
// A quote that is never closed would swallow the rest of the file: its record
// is that one line, marked `unclosedQuote`, and the records after it are read
// from the next line on as if it were not there. So is a quote closed only by
// the quote of a later line's cell (more text follows that quote).
QList<Record> parse(const QString &text);

// The records of a text given a piece at a time, as parse() reads the whole:
// only the record being read is kept (a quote never closed keeps the rest of
// the text until it is known to be so).
class Records {
public:
    // `pieces` gives the text a piece at a time, then an empty one at its end.
    explicit Records(std::function<QString()> pieces);

    // The next record; nothing after the last.
    std::optional<Record> next();

private:
    bool has(qsizetype ahead);
    QChar at(qsizetype ahead) const { return m_text.at(m_i + ahead); }
    void decideSeparator();
    void step();
    void endField();
    void endRecord();
    void unclosed();

    std::function<QString()> m_pieces;
    QString m_text;          // from (at least) the current record's start on
    bool m_allRead = false;  // every piece is in m_text
    bool m_started = false;
    bool m_done = false;
    QChar m_separator;
    QList<Record> m_ready;
    Record m_record{1, {}};
    QString m_field;
    bool m_quoted = false;     // inside a quoted field
    int m_quoteLine = 0;       // the line its quote opened on
    bool m_recordOpen = false; // something of the current record was read
    int m_line = 1;
    qsizetype m_recordStart = 0;
    qsizetype m_i = 0;
};

// One line of fields joined by commas, each quoted when it must be; no line end.
QString line(const QStringList &fields);

} // namespace Csv
