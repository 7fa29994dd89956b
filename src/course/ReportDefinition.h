#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

// A report definition (BangA4.rpt, BangA3.rpt in the program's folder): what the
// printed grade report looks like. The file is UTF-8 text, one "key = value"
// a line; blank lines and lines starting with "#" are ignored; a key may be
// left out to keep its default.
//
//   title          the heading printed at the top of every page
//   paper          A4 or A3
//   orientation    portrait or landscape
//   margin         the margin on all four sides, in millimetres
//   font           the font family (the TCVN3 names are mapped to installed fonts)
//   font-size      in points, 6 to 24
//   decimals       the most decimals an average or final grade shows, 0 to 4
//   not-qualified  what an average or final grade of -1 shows (a student who
//                  does not qualify); may be empty
//   chart          yes or no: the bar chart of the final grades after the table
//   column         field | heading | width in millimetres | left, center or right
//                  (one line per column, left to right; fields: STT, Ma_hoc_sinh,
//                  Ten_hoc_sinh, Diem_he_so_1, Diem_he_so_2, Diem_trung_binh,
//                  Diem_thi, Diem_tong_ket, Xep_loai, Ten_mon, Lop)
struct ReportColumn {
    QString field;
    QString heading;
    double widthMm = 20;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct ReportDefinition {
    QString title;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginMm = 15;
    QString font = QStringLiteral(".VnTime");
    int fontSize = 10;
    int decimals = 2;
    QString notQualified = QStringLiteral("-");
    bool chart = true;
    QList<ReportColumn> columns;

    QPageLayout pageLayout() const;
};

// Reads a definition; a line that is not understood throws AppError naming the
// file's line, so a teacher who edits the file sees what to mend.
ReportDefinition ParseReportDefinition(const QString &text, const QString &fileName);

// Reads the definition file; a missing file throws AppError 53.
ReportDefinition LoadReportDefinition(const QString &path);

// The file name of the definition for a paper choice: 1 for A4, anything else A3.
QString ReportFileName(int paper);

// An average or final grade as the report shows it: -1 as the definition says,
// others with at most its number of decimals, halves rounded up, and no
// trailing zeros.
QString ReportGradeText(float grade, const ReportDefinition &definition);
