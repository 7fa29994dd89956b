#include "ReportDefinition.h"

#include "AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace {

const QStringList &knownFields()
{
    static const QStringList fields{QStringLiteral("STT"),           QStringLiteral("Ma_hoc_sinh"),
                                    QStringLiteral("Ten_hoc_sinh"),  QStringLiteral("Diem_he_so_1"),
                                    QStringLiteral("Diem_he_so_2"),  QStringLiteral("Diem_trung_binh"),
                                    QStringLiteral("Diem_thi"),      QStringLiteral("Diem_tong_ket"),
                                    QStringLiteral("Xep_loai"),      QStringLiteral("Ten_mon"),
                                    QStringLiteral("Lop")};
    return fields;
}

struct LineReader {
    QString fileName;
    int line = 0;

    [[noreturn]] void fail(const QString &what) const
    {
        throw AppError(ErrorNumber::DatabaseError,
                       QStringLiteral("Tệp mẫu báo cáo %1, dòng %2: %3").arg(fileName, QString::number(line), what));
    }

    double number(const QString &value, double low, double high) const
    {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || v < low || v > high)
            fail(QStringLiteral("\"%1\" không phải một số từ %2 đến %3")
                     .arg(value, QString::number(low), QString::number(high)));
        return v;
    }

    template <class T>
    T choice(const QString &value, std::initializer_list<std::pair<const char *, T>> choices) const
    {
        for (const auto &[name, v] : choices) {
            if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return v;
        }
        fail(QStringLiteral("không hiểu \"%1\"").arg(value));
    }

    ReportColumn column(const QString &value) const
    {
        const QStringList parts = value.split(QLatin1Char('|'));
        if (parts.size() != 4)
            fail(QStringLiteral("một cột cần bốn phần: trường | tiêu đề | độ rộng | căn lề"));
        ReportColumn c;
        c.field = parts[0].trimmed();
        if (!knownFields().contains(c.field))
            fail(QStringLiteral("không có trường \"%1\"").arg(c.field));
        c.heading = parts[1].trimmed();
        c.widthMm = number(parts[2].trimmed(), 1, 1000);
        c.alignment = choice<Qt::Alignment>(parts[3].trimmed(), {{"left", Qt::AlignLeft},
                                                                 {"center", Qt::AlignHCenter},
                                                                 {"right", Qt::AlignRight}});
        return c;
    }
};

} // namespace

QPageLayout ReportDefinition::pageLayout() const
{
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(marginMm, marginMm, marginMm, marginMm),
                       QPageLayout::Millimeter);
}

ReportDefinition ParseReportDefinition(const QString &text, const QString &fileName)
{
    ReportDefinition d;
    LineReader r{fileName};
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++r.line;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            r.fail(QStringLiteral("thiếu dấu ="));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("title"))
            d.title = value;
        else if (key == QLatin1String("paper"))
            d.paper = r.choice<QPageSize::PageSizeId>(value, {{"A4", QPageSize::A4}, {"A3", QPageSize::A3}});
        else if (key == QLatin1String("orientation"))
            d.orientation = r.choice<QPageLayout::Orientation>(
                value, {{"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}});
        else if (key == QLatin1String("margin"))
            d.marginMm = r.number(value, 0, 50);
        else if (key == QLatin1String("font"))
            d.font = value;
        else if (key == QLatin1String("font-size"))
            d.fontSize = int(r.number(value, 6, 24));
        else if (key == QLatin1String("decimals"))
            d.decimals = int(r.number(value, 0, 4));
        else if (key == QLatin1String("not-qualified"))
            d.notQualified = value;
        else if (key == QLatin1String("chart"))
            d.chart = r.choice<bool>(value, {{"yes", true}, {"no", false}});
        else if (key == QLatin1String("column"))
            d.columns << r.column(value);
        else
            r.fail(QStringLiteral("không có khoá \"%1\"").arg(key));
    }
    if (d.columns.isEmpty())
        r.fail(QStringLiteral("mẫu báo cáo chưa có cột nào"));
    return d;
}

ReportDefinition LoadReportDefinition(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không đọc được tệp mẫu báo cáo %1").arg(path));
    return ParseReportDefinition(QString::fromUtf8(f.readAll()), QFileInfo(path).fileName());
}

QString ReportFileName(int paper)
{
    return paper == 1 ? QStringLiteral("BangA4.rpt") : QStringLiteral("BangA3.rpt");
}

QString ReportGradeText(float grade, const ReportDefinition &definition)
{
    if (grade == -1)
        return definition.notQualified;
    const double scale = std::pow(10.0, definition.decimals);
    const double rounded = std::floor(double(grade) * scale + 0.5) / scale;
    QString s = QString::number(rounded, 'f', definition.decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}
