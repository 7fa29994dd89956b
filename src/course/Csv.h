#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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

// One line of fields joined by commas, each quoted when it must be; no line end.
QString line(const QStringList &fields);

} // namespace Csv
