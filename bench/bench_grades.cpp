// Speed of the grade table: building the grid of a class from the database,
// and rendering the printed report of 499 students to PDF.
#include "AppState.h"
#include "BangDiem.h"
#include "BenchTiming.h"
#include "Database.h"
#include "Fonts.h"
#include "GradeTableModel.h"
#include "ReportAverages.h"
#include "ReportDefinition.h"
#include "ReportRenderer.h"
#include "Tcvn3.h"
#include "Windows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// One class of `students` students with `entries` results each in subject 1.
void fillClass(const QString &path, int students, int entries)
{
    QSqlDatabase db = Database::connection(path);
    db.transaction();
    QSqlQuery q(db);
    q.exec(QStringLiteral("DELETE FROM Hoc_sinh"));
    q.exec(QStringLiteral("DELETE FROM Diem_mon_hoc"));
    q.exec(QStringLiteral("DELETE FROM Mon"));
    q.prepare(QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon) VALUES (1, ?)"));
    q.addBindValue(Tcvn3::toStored(QStringLiteral("Tin học cơ sở")));
    q.exec();
    QSqlQuery student(db), result(db);
    student.prepare(QStringLiteral("INSERT INTO Hoc_sinh VALUES (?, ?, ?, NULL, 1, 2026)"));
    result.prepare(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (?, 1, NULL, ?)"));
    for (int s = 0; s < students; ++s) {
        student.addBindValue(s + 1);
        student.addBindValue(Tcvn3::toStored(QStringLiteral("Nguyễn Văn Học %1").arg(s + 1)));
        student.addBindValue(Tcvn3::toStored(QStringLiteral("10A1")));
        student.exec();
        QStringList text;
        for (int e = 0; e < entries; ++e)
            text << QStringLiteral("%1_%2_%3").arg(1 + (s + e) % 2).arg((s * 7 + e) % 11).arg(1 + e % 2);
        result.addBindValue(s + 1);
        result.addBindValue(text.join(QLatin1Char(' ')));
        result.exec();
    }
    db.commit();
}

// The best time of "In ra màn hình" on the grade table over that class.
double buildSeconds(BangDiem &window, int runs)
{
    window.Combo1->setEditText(QStringLiteral("Tin học cơ sở"));
    window.Combo2->setEditText(QStringLiteral("10A1"));
    return bestSeconds(runs, [&] { window.Command1->click(); });
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Database.mdb"));
    Database::createFile(path);
    AppState.AppPath = dir.path();
    AppState.DatabaseName = QStringLiteral("Database.mdb");

    struct Size {
        int students;
        int entries;
        double goal;
    };
    for (const Size size : {Size{499, 66, 0.050}, Size{5000, 200, 0.500}}) {
        fillClass(path, size.students, size.entries);
        BangDiem window;
        window.show();
        const double t = buildSeconds(window, 5);
        std::printf("grade grid %d students x %d entries: %.1f ms (goal < %.0f ms), %d rows x %d columns\n",
                    size.students, size.entries, t * 1e3, size.goal * 1e3, window.gridModel()->rowCount(),
                    window.gridModel()->columnCount());
    }

    fillClass(path, 499, 66);
    BangDiem window;
    window.show();
    buildSeconds(window, 1);
    const GradeGrid &grid = window.gridModel()->grid();
    const ReportData data{QStringLiteral("Tin học cơ sở"), QStringLiteral("10A1"),
                          ComputeReportRows(grid, 66, QStringLiteral("Tin học cơ sở"), QStringLiteral("10A1")),
                          GradeBands{}};
    const ReportDefinition definition =
        LoadReportDefinition(QStringLiteral(DAYHOC_SOURCE_DIR "/data/BangA4.rpt"));
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("bang.pdf"));
    const double render = bestSeconds(3, [&] { WriteReportPdf(pdf, definition, data); });
    std::printf("report of 499 students to PDF: %.0f ms (goal < 1000 ms), %lld bytes\n", render * 1e3,
                static_cast<long long>(QFileInfo(pdf).size()));
    Database::closeAll();
    return 0;
}
