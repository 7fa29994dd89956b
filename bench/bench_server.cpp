// A computer room on one database: 40 processes, each a computer where a
// different student records 200 results as fast as it can, and 2 processes
// where teachers add and delete chapters, first against one PostgreSQL server,
// then against one SQLite file for comparison. Afterwards every recording must
// be present, no code used twice, and `dayhoc-tool check` clean.
//
//   bench_server [RECORDERS [RESULTS [TEACHERS]]]   (defaults 40, 200 and 2)
#include "AppError.h"
#include "AppState.h"
#include "CascadeDelete.h"
#include "Database.h"
#include "Helpers.h"
#include "NodeWrites.h"
#include "RecordCursor.h"
#include "ResultWrite.h"
#include "ResultsText.h"
#include "Schema.h"
#include "TestServer.h"
#include "Store.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The parent plants rows under these codes and the child processes write to them, so both sides
// must use the same constants.
constexpr qint16 benchSubject = 90;
constexpr qint16 benchChapter = 900;
constexpr qint16 benchSection = 9000;
// Set apart from the recorders' subject: teachers load the same database but never add or delete
// chapters in the course being recorded.
constexpr qint16 teacherSubject = 91;

void must(QSqlQuery &q, const QString &sql, const QVariantList &values = {})
{
    // Statements without values, such as BEGIN and COMMIT, run directly. Any error in either
    // branch ends the process through qFatal(), so callers go on without checking.
    if (values.isEmpty()) {
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return;
    }
    if (!q.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// The room's course: one subject of `frames` frames, a student per computer,
// and a subject whose chapters the teachers add and delete.
void plantRoom(const QString &database, int students, int frames)
{
    QSqlQuery q(Database::connection(database));
    // The whole course is planted in one transaction, so the child processes find all of it or
    // nothing.
    must(q, QStringLiteral("BEGIN"));
    must(q, QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon, Ly_thuyet) VALUES (?, 'Phong may', -1)"), {benchSubject});
    must(q, QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon, Ly_thuyet) VALUES (?, 'Giao vien', -1)"), {teacherSubject});
    must(q, QStringLiteral("INSERT INTO Chuong_bai (Ma_mon, Ma_chuong_bai, Ten_chuong_bai) VALUES (?, ?, 'Chuong')"),
         {benchSubject, benchChapter});
    must(q, QStringLiteral("INSERT INTO Muc (Ma_mon, Ma_chuong_bai, Ma_muc, Ten_muc) VALUES (?, ?, ?, 'Muc')"),
         {benchSubject, benchChapter, benchSection});
    // Recorder i-th results go to frame i, so there must be at least as many frames as results per
    // student; main() passes the same number for both.
    for (int f = 1; f <= frames; ++f)
        must(q, QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Ten_lieu, Diem_dat, He_so) "
                               "VALUES (?, ?, ?, ?, 'Lieu', 5, 1)"),
             {benchSubject, benchChapter, benchSection, f});
    // Codes start at 20001, so 40 students get 20001 to 20040. runRoom() hands out the same codes,
    // and the two formulas must stay alike.
    for (int s = 1; s <= students; ++s)
        must(q, QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh, Ten_hoc_sinh, Lop) VALUES (?, 'Hoc sinh', '10A1')"),
             {20000 + s});
    must(q, QStringLiteral("COMMIT"));
}

// One computer: a student records `results` frames in order, one operation each;
// prints each recording's time in microseconds, or FAIL and the error.
int recordChild(const QString &database, int student, int results)
{
    Store &store = Store::of(database);
    // The computer is connected when the student signs in, before the first recording.
    try {
        Database::connection(database);
    } catch (const AppError &e) {
        std::printf("FAIL %s\n", qPrintable(e.description()));
    }
    for (int i = 1; i <= results; ++i) {
        QElapsedTimer t;
        t.start();
        try {
            const ResultsText::Verdict verdict =
                WriteFrameResult(store, student, {benchSubject, benchChapter, benchSection, qint16(i)}, 1, qint16(i % 11));
            // The student is told a frame out of order was not recorded: it is no confirmed recording.
            if (verdict == ResultsText::Verdict::First || verdict == ResultsText::Verdict::Next)
                std::printf("%lld\n", t.nsecsElapsed() / 1000);
            else
                std::printf("FAIL frame out of order, not recorded\n");
        } catch (const AppError &e) {
            std::printf("FAIL %s\n", qPrintable(e.description()));
        }
    }
    return 0;
}

// A teacher: adds a chapter and deletes it again, `rounds` times.
int teacherChild(const QString &database, int rounds)
{
    AppState.DatabaseName = database;
    int failed = 0;
    for (int i = 0; i < rounds; ++i) {
        try {
            NodeValues values;
            values.name = QStringLiteral("Chương %1").arg(i);
            // The code is chosen while creating, with other teachers doing the same at that
            // moment, so the delete must use the code returned here and not one worked out from i.
            const qint16 code = CreateChapter(Store::of(database), teacherSubject, values);
            // Only the subject and chapter codes are filled in; the zeros leave section and frame
            // open, since the whole chapter goes.
            DeleteNodeRows(Store::of(database), {2, teacherSubject, code, 0, 0});
        } catch (const AppError &e) {
            // A round counts as one failure whether the creation or the deletion threw, and the
            // next round is still tried.
            ++failed;
            std::fprintf(stderr, "teacher: %s\n", qPrintable(e.description()));
        }
    }
    // The parent takes the third word of this line as the number of failed rounds, so the order of
    // the words matters.
    std::printf("TEACHER %d %d\n", rounds, failed);
    return 0;
}

struct Figures {
    int recorded = 0; // what the database holds afterwards, not what the computers were told
    int confirmed = 0; // recordings the computers were told were made
    int failed = 0;
    QMap<QString, int> refusals; // why a recording was refused, and how often
    double seconds = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double slowestMs = 0;
    int over250Ms = 0; // recordings slower than a student notices
    int present = 0;
    bool checkClean = false;
    int chapterRoundsFailed = 0;
};

Figures runRoom(const QString &database, int recorders, int results, int teachers)
{
    const QString self = QCoreApplication::applicationFilePath();
    QList<QProcess *> children;
    QElapsedTimer wall;
    wall.start();
    for (int s = 1; s <= recorders; ++s) {
        auto *p = new QProcess;
        p->start(self, {QStringLiteral("--record"), database, QString::number(20000 + s), QString::number(results)});
        children << p;
    }
    for (int t = 0; t < teachers; ++t) {
        auto *p = new QProcess;
        p->start(self, {QStringLiteral("--teacher"), database, QString::number(results / 4)});
        children << p;
    }
    Figures f;
    std::vector<double> times;
    for (QProcess *p : std::as_const(children)) {
        p->waitForFinished(-1);
        const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("FAIL")) {
                ++f.failed;
                ++f.refusals[QString::fromUtf8(line.mid(5))];
            } else if (line.startsWith("TEACHER ")) {
                f.chapterRoundsFailed += line.split(' ').value(2).toInt();
            } else if (!line.isEmpty()) {
                times.push_back(line.toDouble() / 1000.0);
            }
        }
        std::fputs(p->readAllStandardError().constData(), stderr);
        delete p;
    }
    f.seconds = wall.nsecsElapsed() / 1e9;
    f.confirmed = int(times.size());
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        f.medianMs = times[times.size() / 2];
        f.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        f.slowestMs = times.back();
        f.over250Ms = int(times.end() - std::upper_bound(times.begin(), times.end(), 250.0));
    }
    // Every recording present: each student's text holds one entry per frame recorded.
    QSqlQuery q(Database::connection(database));
    must(q, QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc WHERE Ma_mon = ?"), {benchSubject});
    while (q.next())
        f.present += int(ResultsText::Entries(q.value(0).toString()).size());
    f.recorded = f.present;
    Database::closeAll();
    QProcess check;
    check.start(QStringLiteral(DAYHOC_TOOL), {QStringLiteral("check"), QStringLiteral("--database"), database});
    check.waitForFinished(-1);
    f.checkClean = check.exitCode() == 0;
    if (!f.checkClean)
        std::fputs(check.readAllStandardOutput().constData(), stderr);
    return f;
}

void print(const char *engine, const Figures &f, int expected)
{
    std::printf("%-10s %7d/%d stored (%d confirmed) %5d refused %8.0f stored/s  median %6.1f ms  p99 %6.1f ms  "
                "slowest %7.1f ms  over 250 ms %d  check %s  chapter rounds failed %d\n",
                engine, f.recorded, expected, f.confirmed, f.failed, f.recorded / f.seconds, f.medianMs, f.p99Ms,
                f.slowestMs, f.over250Ms, f.checkClean ? "clean" : "PROBLEMS", f.chapterRoundsFailed);
    for (auto it = f.refusals.cbegin(); it != f.refusals.cend(); ++it)
        std::printf("%-10s   refused %6d x %s\n", "", it.value(), qPrintable(it.key()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--record"))
        return recordChild(args.value(1), args.value(2).toInt(), args.value(3).toInt());
    if (args.value(0) == QLatin1String("--teacher"))
        return teacherChild(args.value(1), args.value(2).toInt());
    const int recorders = args.value(0, QStringLiteral("40")).toInt();
    const int results = args.value(1, QStringLiteral("200")).toInt();
    const int teachers = args.value(2, QStringLiteral("2")).toInt();
    const int expected = recorders * results;

    // A server as a school runs it: every commit synced to disk.
    // The server lets in every computer and teacher the bench starts, and the
    // bench's own connection and the check's besides.
    TestServer server(TestServer::Durability::Real, recorders + teachers + 10);
    if (!server.isRunning())
        qFatal("%s", qPrintable(server.error()));
    const QString database = server.createDatabase();
    Database::createOnServer(database);
    plantRoom(database, recorders, results);
    Database::closeAll();
    const Figures onServer = runRoom(database, recorders, results, teachers);

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("Database.mdb"));
    Database::createFile(file);
    plantRoom(file, recorders, results);
    Database::closeAll();
    const Figures onFile = runRoom(file, recorders, results, teachers);

    std::printf("%d computers x %d results, %d teachers adding and deleting chapters\n", recorders, results, teachers);
    print("server", onServer, expected);
    print("SQLite", onFile, expected);
    std::printf("server / SQLite throughput: %.1fx\n",
                (onServer.recorded / onServer.seconds) / std::max(1e-9, onFile.recorded / onFile.seconds));
    const auto whole = [&](const Figures &f) { return f.recorded == expected && f.confirmed == f.recorded && f.checkClean; };
    return whole(onServer) && whole(onFile) ? 0 : 1;
}
