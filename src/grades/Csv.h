#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Spreadsheet files saved as CSV, as LibreOffice and Excel write them.
namespace Csv {

// The text of a file: UTF-8 with or without its byte-order mark; a file that is
// not UTF-8 is read as TCVN3, as older Vietnamese spreadsheets were saved.
QString decode(const QByteArray &bytes);

// One record of a file and the line it starts on (counted from 1).
struct Record {
    int line = 0;
    QStringList fields;
};

// The records of a CSV text. The separator is the one of comma, semicolon and
// tab that the first line holds most often (outside quotes). A quoted field may
// hold separators, doubled quotes and line breaks. Lines of CR LF, LF or CR.
QList<Record> parse(const QString &text);

// One line of fields joined by commas, each quoted when it must be; no line end.
QString line(const QStringList &fields);

} // namespace Csv
