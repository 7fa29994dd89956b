#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The final-grade bands "Xếp loại": the lowest final grade of each band, from
// "Giỏi" down to "Yếu"; anything below is "Kém". A school may set its own in
// the [XepLoai] group of dayhoc.ini (keys Gioi, Kha, TrungBinh, Yeu).
struct GradeBands {
    std::array<double, 4> lowest{8.0, 6.5, 5.0, 3.5};

    // The band names in the order the chart shows them, the last for a student
    // who does not qualify.
    static QStringList names();
    // The band of a final grade; -1 (not qualified) has the last name.
    int bandOf(float finalGrade) const;
    QString nameOf(float finalGrade) const { return names().at(bandOf(finalGrade)); }
};

// The bands from the ini file at that path: a missing file or key keeps the
// default; values that are not numbers, or that do not fall from band to band,
// give the defaults for all, so a slip in the file never ranks a class wrongly.
GradeBands ReadGradeBands(const QString &iniPath);

// The bands of an installation: dayhoc.ini in its program folder.
GradeBands InstalledGradeBands(const QString &folder);
