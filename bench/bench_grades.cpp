// Speed of the grade table: building the grid of a class from the database,
// rendering the printed report of 499 students to PDF, the frame statistics of
// a large class and the course check of a large subject.
#include "AppState.h"
#include "BangDiem.h"
#include "BenchTiming.h"
#include "ClassFrameStatistics.h"
#include "CourseCheck.h"
#include "Database.h"
#include "Fonts.h"
#include "GradeTableModel.h"
#include "Helpers.h"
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
    // One transaction spans the deletes and inserts, so the thousands of rows are committed once
    // at the end instead of one by one.
    db.transaction();
    QSqlQuery q(db);
    // Emptying the tables first lets main fill the same file again with another size: the ids
    // start from 1 on each call and would otherwise meet the rows of the previous fill.
    q.exec(QStringLiteral("DELETE FROM Hoc_sinh"));
    q.exec(QStringLiteral("DELETE FROM Diem_mon_hoc"));
    q.exec(QStringLiteral("DELETE FROM Mon"));
    q.prepare(QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon) VALUES (1, ?)"));
    q.addBindValue(Tcvn3::toStored(QStringLiteral("Tin học cơ sở")));
    q.exec();
    // Prepared once and run for each student. The values are bound by position, and after exec the
    // next addBindValue starts again at the first placeholder, so their order must follow the SQL.
    QSqlQuery student(db), result(db);
    student.prepare(QStringLiteral("INSERT INTO Hoc_sinh VALUES (?, ?, ?, NULL, 1, 2026)"));
    result.prepare(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (?, 1, NULL, ?)"));
    for (int s = 0; s < students; ++s) {
        student.addBindValue(s + 1);
        student.addBindValue(Tcvn3::toStored(QStringLiteral("Nguyễn Văn Học %1").arg(s + 1)));
        student.addBindValue(Tcvn3::toStored(QStringLiteral("10A1")));
        student.exec();
        QStringList text;
        // Each entry is three numbers joined by underscores: the first is 1 or 2, the second 0 to
        // 10, the third 1 or 2. Student s = 1 with e = 0 gives 2_7_1, and with e = 1 gives 1_8_2.
        for (int e = 0; e < entries; ++e)
            text << QStringLiteral("%1_%2_%3").arg(1 + (s + e) % 2).arg((s * 7 + e) % 11).arg(1 + e % 2);
        // A student has a single result row however many entries there are: they are joined by
        // spaces into one text, so more entries mean longer texts, not more rows.
        result.addBindValue(s + 1);
        result.addBindValue(text.join(QLatin1Char(' ')));
        result.exec();
    }
    db.commit();
}

// Subject 1 made of `frames` frames, ten to a section and five sections to a
// chapter, each with a choose-correct and a 3-4 matching test in use.
void fillSubject(const QString &path, int frames)
{
    QSqlDatabase db = Database::connection(path);
    db.transaction();
    QSqlQuery q(db);
    // Only the subject's outline and tests are cleared here; the students, results and subject
    // name belong to fillClass.
    for (const char *table : {"Chuong_bai", "Muc", "Noi_dung", "Chon_dung_135", "Ghep_doi_34"})
        q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    QSqlQuery chapter(db), section(db), frame(db), choose(db), match(db);
    chapter.prepare(QStringLiteral("INSERT INTO Chuong_bai VALUES (1, ?, ?, NULL, NULL)"));
    section.prepare(QStringLiteral("INSERT INTO Muc VALUES (1, ?, ?, ?, NULL, NULL)"));
    frame.prepare(QStringLiteral("INSERT INTO Noi_dung VALUES (1, ?, ?, ?, ?, NULL, ?, 5, 1)"));
    choose.prepare(QStringLiteral("INSERT INTO Chon_dung_135 VALUES (1, ?, ?, ?, 1, ?, NULL, NULL, 2, 4, -1)"));
    match.prepare(QStringLiteral("INSERT INTO Ghep_doi_34 VALUES (1, ?, ?, ?, 1, 'a.bmp', 'b.bmp', 'c.bmp', ?, ?, ?, ?, 2, 2, 2, -1)"));
    const QByteArray rtf(2000, 'x'); // frame texts the check must not read
    for (int f = 0; f < frames; ++f) {
        // Sections are numbered through the whole subject, while the frame number starts again in
        // each section. Frame f = 57 falls in chapter 2, section 6, as frame 8.
        const int c = f / 50 + 1, m = f / 10 + 1, l = f % 10 + 1;
        // A chapter's row is written at its first frame (f = 0, 50, 100...), and a section's
        // likewise at every tenth, so both exist before the frames under them.
        if (f % 50 == 0) {
            chapter.addBindValue(c);
            chapter.addBindValue(QStringLiteral("Chuong %1").arg(c));
            chapter.exec();
        }
        if (f % 10 == 0) {
            section.addBindValue(c);
            section.addBindValue(m);
            section.addBindValue(QStringLiteral("Muc %1").arg(m));
            section.exec();
        }
        for (const QVariant &v : QVariantList{c, m, l, QStringLiteral("Lieu %1").arg(f + 1), rtf})
            frame.addBindValue(v);
        frame.exec();
        // One test of each of the two kinds per frame: 500 frames give the 1000 tests named in the
        // last line main prints.
        for (const QVariant &v : QVariantList{c, m, l, rtf})
            choose.addBindValue(v);
        choose.exec();
        for (const QVariant &v : QVariantList{c, m, l, rtf, rtf, rtf, rtf})
            match.addBindValue(v);
        match.exec();
    }
    db.commit();
}

// The best time of "In ra màn hình" on the grade table over that class.
double buildSeconds(BangDiem &window, int runs)
{
    // These must be the same names fillClass stores, here as plain Unicode. They are set once,
    // outside the measured time.
    window.Combo1->setEditText(QStringLiteral("Tin học cơ sở"));
    window.Combo2->setEditText(QStringLiteral("10A1"));
    return bestSeconds(runs, [&] { window.Command1->click(); });
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // The fill functions use this full path, while the program's own code goes by AppState, so
    // both must name the same file.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Database.mdb"));
    Database::createFile(path);
    AppState.AppPath = dir.path();
    AppState.DatabaseName = QStringLiteral("Database.mdb");

    struct Size {
        int students;
        int entries;
        // In seconds; printed as milliseconds.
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

    // The loop above left 5000 students in the file, so the class is set back to the report's
    // size.
    fillClass(path, 499, 66);
    BangDiem window;
    window.show();
    // Run for its effect, not its time: the click builds the grid that the report rows are
    // computed from.
    buildSeconds(window, 1);
    const GradeGrid &grid = window.gridModel()->grid();
    const ReportData data{QStringLiteral("Tin học cơ sở"), QStringLiteral("10A1"),
                          ComputeReportRows(grid, 66, QStringLiteral("Tin học cơ sở"), QStringLiteral("10A1")),
                          GradeBands{}};
    const ReportDefinition definition =
        LoadReportDefinition(QStringLiteral(DAYHOC_SOURCE_DIR "/data/BangA4.rpt"));
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("bang.pdf"));
    // Only the writing of the PDF is timed; the rows and the definition are ready beforehand. Each
    // run writes to the same path, so the size printed is that of the last.
    const double render = bestSeconds(3, [&] { WriteReportPdf(pdf, definition, data); });
    std::printf("report of 499 students to PDF: %.0f ms (goal < 1000 ms), %lld bytes\n", render * 1e3,
                static_cast<long long>(QFileInfo(pdf).size()));

    fillSubject(path, 500);
    fillClass(path, 2000, 500);
    RecordCursor cursor;
    size_t frameCount = 0;
    const double statistics = bestSeconds(5, [&] {
        frameCount = ClassFrameStatistics(cursor, AppState.DatabaseName, 1, QStringLiteral("10A1")).frames.size();
    });
    std::printf("frame statistics, %zu frames x 2000 students: %.1f ms (goal < 200 ms)\n", frameCount, statistics * 1e3);
    size_t problems = 0;
    const double check = bestSeconds(5, [&] {
        // The outline and the folder check are arguments evaluated inside the lambda, so each run
        // pays for reading them again as well as for the check.
        problems = CheckCourse(ReadSubjectOutline(cursor, AppState.DatabaseName, 1), MissingFromFolder(ProgramFolder())).size();
    });
    std::printf("course check, 500 frames, 1000 tests: %.1f ms (goal < 100 ms), %zu problems\n", check * 1e3, problems);
    // Done while the application object and the temporary folder still exist; the folder is
    // removed with its files when main returns.
    Database::closeAll();
    // A missed goal shows only in the printed figures; the exit code stays 0.
    return 0;
}
