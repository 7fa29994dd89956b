/*
 * Sorts final grades into six bands and reads a school's own thresholds from an ini file. A band
 * travels as an index into names(), so the order of the names, the thresholds and the ini keys
 * must stay the same.
 */
#include "GradeBands.h"


#include <QDir>
#include <QSettings>

QStringList GradeBands::names()
{
    return {QStringLiteral("Giỏi"), QStringLiteral("Khá"), QStringLiteral("Trung bình"), QStringLiteral("Yếu"),
            QStringLiteral("Kém"), QStringLiteral("Chưa xếp loại")};
}

int GradeBands::bandOf(float finalGrade) const
{
    if (finalGrade == -1)
        return 5;
    // A grade is a single-precision number: 6.5 stored from 13 / 2 must reach
    // "Khá" even when a school writes a threshold that binary cannot hold.
    const double grade = double(finalGrade) + 1e-6;
    // The thresholds fall, so the first one reached is the highest: with the defaults 7.2 misses
    // 8.0, reaches 6.5 and gives 1.
    for (int band = 0; band < 4; ++band) {
        if (grade >= lowest[size_t(band)])
            return band;
    }
    return 4;
}

GradeBands ReadGradeBands(const QString &iniPath)
{
    GradeBands bands;
    QSettings s(iniPath, QSettings::IniFormat);
    static const char *const keys[] = {"XepLoai/Gioi", "XepLoai/Kha", "XepLoai/TrungBinh", "XepLoai/Yeu"};
    GradeBands read = bands;
    for (size_t i = 0; i < read.lowest.size(); ++i) {
        const QVariant v = s.value(QLatin1String(keys[i]));
        if (!v.isValid())
            continue;
        bool ok = false;
        read.lowest[i] = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return bands;
    }
    // Equal thresholds are refused too: Kha = 8 beside the default 8.0 for Gioi gives the defaults
    // for all.
    for (size_t i = 1; i < read.lowest.size(); ++i) {
        if (read.lowest[i] >= read.lowest[i - 1])
            return bands;
    }
    return read;
}

GradeBands InstalledGradeBands(const QString &folder)
{
    return ReadGradeBands(QDir(folder).filePath(QStringLiteral("dayhoc.ini")));
}
