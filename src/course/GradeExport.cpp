#include "GradeExport.h"

#include "AppError.h"
#include "FileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <xlsxwriter.h>

namespace {

// A cell of the grid: a number when the whole token is one.
QVariant gridValue(const QString &token)
{
    bool ok = false;
    const double v = token.toDouble(&ok);
    return ok ? QVariant(v) : QVariant(token);
}

QVariant gradeValue(float grade)
{
    if (grade == -1)
        return QVariant();
    return std::round(double(grade) * 100) / 100;
}

// A number as a CSV cell shows it and as wide as a sheet's column must be for
// it: 15 significant digits at most ("7.25", "1e-05"), a share in percent with
// one decimal ("80.0%"), as QString::number writes them. A class's export has
// millions of numbers: those of 15 digits or fewer, all but a few, go straight
// into the bytes. For them the 15 digits cannot fall on a half, where the two
// ways of rounding would part.
void appendShownNumber(QByteArray &out, double value, bool percent)
{
    if (value == 0 && !percent) {
        out += '0'; // and so is -0
        return;
    }
    if (!percent && std::isfinite(value)) {
        char text[32];
        std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
        const char *exponent = std::find(text, end.ptr, 'e');
        const qsizetype digits = std::count_if(static_cast<const char *>(text), exponent, [](char c) { return c >= '0' && c <= '9'; });
        if (end.ec == std::errc() && digits <= 15) {
            end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
            if (end.ec == std::errc()) {
                out.append(text, end.ptr - text);
                return;
            }
        }
    }
    out += (percent ? QString::number(value * 100, 'f', 1) + QLatin1Char('%') : QString::number(value, 'g', 15)).toLatin1();
}

qsizetype shownNumberWidth(double value, bool percent)
{
    QByteArray text;
    appendShownNumber(text, value, percent);
    return text.size();
}

bool isPercentColumn(const ExportTable &table, qsizetype column)
{
    return std::find(table.percentColumns.begin(), table.percentColumns.end(), int(column)) != table.percentColumns.end();
}

// A number's text never needs quotes.
void appendCsvField(QByteArray &out, const QVariant &value, bool percent = false)
{
    if (value.typeId() == QMetaType::Double) {
        appendShownNumber(out, value.toDouble(), percent);
        return;
    }
    QString s = value.toString();
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
        s.contains(QLatin1Char('\r')) || s.startsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char(' ')))
        s = QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    out += s.toUtf8();
}

[[noreturn]] void failWriting(const QString &path, const QString &why)
{
    throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Không ghi được tệp %1: %2").arg(path, why));
}

} // namespace

ExportTable GradeExportTable(const GradeGrid &grid, std::vector<ReportRow> rows, const GradeBands &bands)
{
    ExportTable t;
    const int columns = grid.columnCount();
    for (int c = 0; c < columns; ++c)
        t.headings << grid.heading(c);
    t.headings << QStringLiteral("Điểm trung bình") << QStringLiteral("Điểm thi") << QStringLiteral("Điểm tổng kết")
               << QStringLiteral("Xếp loại");
    // A class of 20,000 students has millions of cells: made a row at a time.
    t.madeRows = grid.rows.size();
    t.makeRow = [&grid, columns, rows = std::make_shared<const std::vector<ReportRow>>(std::move(rows)),
                 bands](size_t r) {
        const GradeRow &g = grid.rows[r];
        QVariantList out;
        out.reserve(columns + 4);
        out << QVariant(double(g.code)) << g.name;
        for (int c = 2; c < columns; ++c) {
            const QString token = g.cell(c - 2);
            out << (token.isEmpty() ? QVariant() : gridValue(token));
        }
        const ReportRow &rr = rows->at(r);
        out << gradeValue(rr.average) << QVariant(rr.finalTest.trimmed().toDouble()) << gradeValue(rr.finalGrade)
            << bands.nameOf(rr.finalGrade);
        return out;
    };
    return t;
}

QByteArray CsvText(const ExportTable &table)
{
    QByteArray out("\xEF\xBB\xBF");
    auto line = [&](const QVariantList &fields, bool numbers) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += ',';
            appendCsvField(out, fields[i], numbers && isPercentColumn(table, i));
        }
        out += "\r\n";
    };
    QVariantList headings;
    for (const QString &h : table.headings)
        headings << h;
    line(headings, false);
    for (size_t r = 0; r < table.rowCount(); ++r)
        line(table.row(r), true);
    return out;
}

void WriteCsv(const QString &path, const ExportTable &table)
{
    FileWriter::write(path, CsvText(table));
}

namespace {

void fillXlsx(const QString &temporary, const QString &path, const ExportTable &table, const QString &subject,
              const QString &className)
{
    const QByteArray fileName = QFile::encodeName(temporary);
    // Each row goes to the sheet's file as the next one starts, so a class of
    // thousands costs the memory of one row; the rows are written in order.
    // That file lies beside the new one, on the disk that must take it anyway.
    QByteArray folder = QFile::encodeName(QFileInfo(temporary).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
    if (!book)
        failWriting(path, QStringLiteral("không tạo được bảng tính"));
    QByteArray title = QStringLiteral("%1 - %2 - %3").arg(table.sheet, subject, className).toUtf8();
    lxw_doc_properties properties{};
    properties.title = title.data();
    workbook_set_properties(book, &properties);
    lxw_worksheet *sheet = workbook_add_worksheet(book, table.sheet.toUtf8().constData());
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *percent = workbook_add_format(book);
    format_set_num_format(percent, "0.0%");

    const int columns = int(table.headings.size());
    std::vector<qsizetype> widths(size_t(columns), 0);
    auto widen = [&](qsizetype c, qsizetype length) {
        if (c < columns)
            widths[size_t(c)] = std::max(widths[size_t(c)], length);
    };
    for (int c = 0; c < columns; ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.headings[c].toUtf8().constData(), bold);
        widen(c, table.headings[c].size());
    }
    for (size_t r = 0; r < table.rowCount(); ++r) {
        const QVariantList row = table.row(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QVariant &v = row[c];
            const lxw_row_t at = lxw_row_t(r + 1);
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::Double) {
                const bool share = isPercentColumn(table, c);
                worksheet_write_number(sheet, at, lxw_col_t(c), v.toDouble(), share ? percent : nullptr);
                widen(c, shownNumberWidth(v.toDouble(), share));
            } else {
                worksheet_write_string(sheet, at, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                widen(c, v.toString().size());
            }
        }
    }
    // Widths in characters of the default font, a little room for bold headings.
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), double(std::min<qsizetype>(widths[size_t(c)] + 2, 60)), nullptr);
    worksheet_freeze_panes(sheet, 1, lxw_col_t(table.frozenColumns));
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        failWriting(path, QString::fromUtf8(lxw_strerror(result)));
}

} // namespace

void WriteXlsx(const QString &path, const ExportTable &table, const QString &subject, const QString &className)
{
    // libxlsxwriter writes the whole workbook into the new file when it closes it.
    FileWriter::writeNamed(path, [&](const QString &temporary) { fillXlsx(temporary, path, table, subject, className); });
}

void WriteSpreadsheet(const QString &path, const ExportTable &table, const QString &subject, const QString &className)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        WriteCsv(path, table);
    else
        WriteXlsx(path, table, subject, className);
}
