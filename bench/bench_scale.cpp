// Fast at any size, side by side in one run: the start to the first painted
// main window on the demo and on a large database, as files and on a server; a class's grade export when
// the subject has 100,000 and 1,000,000 results; the peak memory of the
// exports of a class of 20,000 students (XLSX, CSV and the PDF report) and of
// a class list's import against the list's size.
//
//   bench_scale [MEGABYTES_OF_LARGE_DATABASE]   (default 700)
#include "Backup.h"
#include "BenchProcess.h"
#include "BenchTiming.h"
#include "Database.h"
#include "GradeBands.h"
#include "GradeExport.h"
#include "GradeGrid.h"
#include "GradeTableQueries.h"
#include "RecordCursor.h"
#include "ReportAverages.h"
#include "StudentList.h"
#include "Tcvn3.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const QString subjectName = QStringLiteral("Tin học cơ sở");

// A results text of `entries` entries, as the study windows write them.
QByteArray resultsText(int student, int entries)
{
    QByteArray text;
    for (int e = 0; e < entries; ++e) {
        if (e > 0)
            text += ' ';
        text += QByteArray::number(1 + (student + e) % 2) + '_' + QByteArray::number((student * 7 + e) % 11) + '_'
                + QByteArray::number(1 + e % 2);
    }
    return text;
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

// Adds students to a file of the schema through SQLite itself (the fast way to
// make millions of rows): `count` students from code `first` on, in classes of
// `classSize` named by `className`, each with a result for subject 1 of
// `entries` entries; the text `padding` long at least.
struct Students {
    int first = 1;
    int count = 0;
    int classSize = 500;
    QString className;  // %1 is the class's number, or a fixed name
    int entries = 10;
    int padding = 0;
};

void addStudents(const QString &path, const std::vector<Students> &groups)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    exec(db, "PRAGMA synchronous=OFF");
    exec(db, "BEGIN");
    sqlite3_stmt *student = nullptr, *result = nullptr, *subject = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Hoc_sinh VALUES (?, ?, ?, NULL, 1, 2026)", -1, &student, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Diem_mon_hoc VALUES (?, 1, NULL, ?)", -1, &result, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Mon (Ma_mon, Ten_mon) SELECT 1, ? WHERE NOT EXISTS (SELECT 1 FROM Mon WHERE Ma_mon = 1)",
                       -1, &subject, nullptr);
    const QByteArray stored = Tcvn3::toStored(subjectName).toUtf8(); // as the program binds the stored text
    sqlite3_bind_text(subject, 1, stored.constData(), int(stored.size()), SQLITE_TRANSIENT);
    sqlite3_step(subject);
    sqlite3_finalize(subject);
    for (const Students &g : groups) {
        for (int i = 0; i < g.count; ++i) {
            const int code = g.first + i;
            const QByteArray name = Tcvn3::toStored(QStringLiteral("Nguyễn Văn Học %1").arg(code)).toUtf8();
            const QByteArray className = (g.className.contains(QLatin1String("%1")) ? g.className.arg(i / g.classSize)
                                                                                   : g.className).toUtf8();
            sqlite3_bind_int(student, 1, code);
            sqlite3_bind_text(student, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(student, 3, className.constData(), int(className.size()), SQLITE_TRANSIENT);
            sqlite3_step(student);
            sqlite3_reset(student);
            QByteArray text = resultsText(code, g.entries);
            while (text.size() < g.padding)
                text += ' ' + resultsText(code, g.entries);
            sqlite3_bind_int(result, 1, code);
            sqlite3_bind_text(result, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(result);
            sqlite3_reset(result);
        }
    }
    sqlite3_finalize(student);
    sqlite3_finalize(result);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// A file of this program's version: the program's own open brings it up to date.
void upToDate(const QString &path)
{
    Database::connection(path);
    Database::closeAll();
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(f.absoluteFilePath(), QDir(to).filePath(f.fileName()));
}

// The day's copy as the first start of the day leaves it: the start only looks at it.
void dayCopy(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("backup"));
    QFile::copy(QDir(folder).filePath(QStringLiteral("Database.mdb")),
                QDir(folder).filePath(QStringLiteral("backup/Database-%1.mdb")
                                          .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
}

// The real program started in the folder, ended by the first paint of its main window.
double startToFirstPaint(const QString &folder)
{
    const Measure m = runTool(QDir(folder).filePath(QStringLiteral("dayhoc")), {},
                              {{"QT_QPA_PLATFORM", "offscreen"},
                               {"QT_PLUGIN_PATH", DAYHOC_BENCH_PLUGINS},
                               {"QT_QPA_GENERIC_PLUGINS", "dayhocfirstpaint"}});
    if (m.exitCode != 0)
        std::printf("  (dayhoc in %s ended with %d)\n", qPrintable(folder), m.exitCode);
    return m.seconds;
}

// A room computer's folder: the program and dayhoc.ini naming the server, no file of its own.
QString roomFolder(const QString &path, const QString &server)
{
    copyFolder(QStringLiteral(DAYHOC_PROGRAM_DIR), path);
    QFile::remove(QDir(path).filePath(QStringLiteral("Database.mdb")));
    QFile ini(QDir(path).filePath(QStringLiteral("dayhoc.ini")));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write("[CoSoDuLieu]\nMayChu=" + server.toUtf8() + "\n");
    return path;
}

// The day's copy of a server made in a room folder, in process; its seconds.
double makeDaysCopy(const QString &folder, const QString &server)
{
    QDir(QDir(folder).filePath(QStringLiteral("backup"))).removeRecursively();
    const QString here = QDir::currentPath();
    QDir::setCurrent(folder);
    QElapsedTimer timer;
    timer.start();
    Backup::dailyCopy(server, QDate::currentDate());
    const double seconds = timer.nsecsElapsed() / 1e9;
    Database::closeAll();
    QDir::setCurrent(here);
    return seconds;
}

// A start on a server: the day's first (its copy not made yet, so it is made
// beside the window) or a later one (the copy there already).
double serverStart(const QString &folder, const QString &server, bool firstOfDay)
{
    if (firstOfDay)
        QDir(QDir(folder).filePath(QStringLiteral("backup"))).removeRecursively();
    else
        makeDaysCopy(folder, server);
    return startToFirstPaint(folder);
}

// A class's grade table, averages and CSV export, in process, as the window
// and the tool make them.
double classExportSeconds(const QString &database, const QString &out)
{
    return bestSeconds(5, [&] {
        RecordCursor cursor;
        const GradeGrid grid = BuildGradeGrid(ClassResults(cursor, database, 1, QStringLiteral("10A1")));
        const std::vector<ReportRow> rows = ComputeReportRows(grid, grid.entryCount, subjectName, QStringLiteral("10A1"));
        WriteCsv(out, GradeExportTable(grid, rows, GradeBands{}));
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 largeMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 700;
    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("BENCH_KEEP")) { dir.setAutoRemove(false); std::printf("kept %s\n", qPrintable(dir.path())); }
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        // The program's own settings and sockets, as a desktop session gives it.
        QDir(dir.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toLocal8Bit());
    }
    const QString tool = QStringLiteral(DAYHOC_PROGRAM_DIR "/dayhoc-tool");

    // The start: the demo folder, and the same folder with a register of years
    // of results (students of past courses with long results texts).
    const QString demo = dir.filePath(QStringLiteral("demo")), large = dir.filePath(QStringLiteral("large"));
    copyFolder(QStringLiteral(DAYHOC_PROGRAM_DIR), demo);
    copyFolder(QStringLiteral(DAYHOC_PROGRAM_DIR), large);
    const QString largeFile = QDir(large).filePath(QStringLiteral("Database.mdb"));
    const int pastStudents = 100000;
    addStudents(largeFile, {{1000000, pastStudents, 500, QStringLiteral("K%1"), 10, int(largeMb * 1024 * 1024 / pastStudents)}});
    for (const QString &folder : {demo, large}) {
        upToDate(QDir(folder).filePath(QStringLiteral("Database.mdb")));
        dayCopy(folder);
        startToFirstPaint(folder); // the files' pages in the cache, as on a second start
    }
    std::vector<double> demoStarts, largeStarts;
    for (int i = 0; i < 9; ++i) {
        demoStarts.push_back(startToFirstPaint(demo));
        largeStarts.push_back(startToFirstPaint(large));
    }
    const double demoStart = median(demoStarts), largeStart = median(largeStarts);
    const qint64 largeSize = QFileInfo(largeFile).size() >> 20;

    // The same two databases on a room's server, started from a folder that
    // holds only dayhoc.ini: the day's first start, whose copy of the whole
    // server runs beside the window, and a later start of the day.
    TestServer server;
    if (!server.isRunning())
        qFatal("PostgreSQL: %s", qPrintable(server.error()));
    struct OnServer {
        QString database, folder;
        std::vector<double> first, later;
    } onServer[2];
    double pushSeconds = 0;
    for (int i = 0; i < 2; ++i) {
        onServer[i].database = server.createDatabase();
        const QString file = QDir(i == 0 ? demo : large).filePath(QStringLiteral("Database.mdb"));
        const Measure init = runTool(tool, {QStringLiteral("server"), QStringLiteral("init"), QStringLiteral("--database"),
                                            onServer[i].database});
        const Measure push = runTool(tool, {QStringLiteral("server"), QStringLiteral("push"), file, QStringLiteral("--database"),
                                            onServer[i].database});
        if (init.exitCode || push.exitCode)
            qFatal("server init or push of %s failed", qPrintable(file));
        pushSeconds = push.seconds;
        onServer[i].folder = roomFolder(dir.filePath(QStringLiteral("room-%1").arg(i)), onServer[i].database);
        serverStart(onServer[i].folder, onServer[i].database, false); // the program's pages in the cache
    }
    QDir(large).removeRecursively();
    for (int run = 0; run < 9; ++run)
        for (OnServer &room : onServer) {
            room.first.push_back(serverStart(room.folder, room.database, true));
            room.later.push_back(serverStart(room.folder, room.database, false));
        }
    const double largeCopy = makeDaysCopy(onServer[1].folder, onServer[1].database);
    for (const OnServer &room : onServer)
        QDir(room.folder).removeRecursively();

    // A class of 500 students among other classes of the subject.
    std::vector<double> exports;
    for (const int results : {100000, 1000000}) {
        const QString path = dir.filePath(QStringLiteral("export-%1.mdb").arg(results));
        Database::createFile(path);
        addStudents(path, {{1, 500, 500, QStringLiteral("10A1"), 66, 0},
                           {501, results - 500, 500, QStringLiteral("L%1"), 10, 0}});
        upToDate(path);
        exports.push_back(classExportSeconds(path, dir.filePath(QStringLiteral("10A1.csv"))));
        Database::closeAll();
        QFile::remove(path);
    }

    // A class of 20,000 students, 66 entries each, written by the tool.
    const QString big = dir.filePath(QStringLiteral("class.mdb"));
    Database::createFile(big);
    addStudents(big, {{1, 20000, 20000, QStringLiteral("10A1"), 66, 0}});
    upToDate(big);
    QFile::copy(QStringLiteral(DAYHOC_PROGRAM_DIR "/BangA4.rpt"), dir.filePath(QStringLiteral("BangA4.rpt")));
    Measure xlsx, csv, pdf;
    for (const auto &[file, measure] : {std::pair{QStringLiteral("class.xlsx"), &xlsx}, std::pair{QStringLiteral("class.csv"), &csv},
                                        std::pair{QStringLiteral("class.pdf"), &pdf}})
        *measure = runTool(tool, {QStringLiteral("grades"), QStringLiteral("export"), QStringLiteral("--subject"), subjectName,
                                  QStringLiteral("--class"), QStringLiteral("10A1"), QStringLiteral("--database"), big,
                                  dir.filePath(file)});

    // A class list as the register writes it, imported into an empty register.
    QList<StudentRow> rows;
    for (int code = 1; code <= 300000; ++code)
        rows.push_back({code, QStringLiteral("Nguyễn Thị Học Sinh %1").arg(code), QStringLiteral("10A%1").arg(code % 40),
                        QStringLiteral("2026-2029"), code % 2, 2026});
    const QString list = dir.filePath(QStringLiteral("list.csv"));
    {
        QFile f(list);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("\xEF\xBB\xBF") + ClassListText(rows).toUtf8());
    }
    rows.clear();
    // Each time into an empty register; the medians of five.
    std::vector<double> importSeconds, importPeaks;
    Measure import;
    for (int i = 0; i < 5; ++i) {
        const QString empty = dir.filePath(QStringLiteral("empty-%1.mdb").arg(i));
        Database::createFile(empty);
        const Measure one = runTool(tool, {QStringLiteral("students"), QStringLiteral("import"), list,
                                           QStringLiteral("--database"), empty});
        import.exitCode |= one.exitCode;
        importSeconds.push_back(one.seconds);
        importPeaks.push_back(double(one.peakKb));
        Database::close(empty);
        QFile::remove(empty);
    }
    import.seconds = median(importSeconds);
    import.peakKb = long(median(importPeaks));
    const double listMb = QFileInfo(list).size() / 1048576.0;

    std::printf("start to the first painted main window: demo %.1f ms, %lld MB %.1f ms: %.2fx (goal < 1.5x)\n",
                demoStart * 1e3, static_cast<long long>(largeSize), largeStart * 1e3, largeStart / demoStart);
    std::printf("start to the first painted main window on a server, the day's first start (its copy beside the "
                "window) / a later one: demo %.1f / %.1f ms, %lld MB (pushed in %.1f s, its copy %.2f s) %.1f / %.1f ms: "
                "%.2fx the demo's first\n",
                median(onServer[0].first) * 1e3, median(onServer[0].later) * 1e3, static_cast<long long>(largeSize),
                pushSeconds, largeCopy, median(onServer[1].first) * 1e3, median(onServer[1].later) * 1e3,
                median(onServer[1].first) / median(onServer[0].first));
    std::printf("grade export of a class of 500 (CSV): subject of 100k results %.1f ms, of 1M %.1f ms: %.2fx (goal < 1.3x)\n",
                exports[0] * 1e3, exports[1] * 1e3, exports[1] / exports[0]);
    std::printf("grade export of a class of 20,000 x 66 entries: XLSX %.2f s, peak %ld MB (goal < 200 MB); "
                "CSV %.2f s, peak %ld MB; PDF %.2f s, peak %ld MB%s\n",
                xlsx.seconds, xlsx.peakKb / 1024, csv.seconds, csv.peakKb / 1024, pdf.seconds, pdf.peakKb / 1024,
                xlsx.exitCode || csv.exitCode || pdf.exitCode ? " (a tool run failed)" : "");
    std::printf("class list of 300,000 students, %.1f MB (medians of 5): import %.2f s, peak %ld MB: %.1fx its size (goal < 5x)%s\n", listMb,
                import.seconds, import.peakKb / 1024, import.peakKb / 1024.0 / listMb, import.exitCode ? " (the import failed)" : "");
    Database::closeAll();
    return 0;
}
