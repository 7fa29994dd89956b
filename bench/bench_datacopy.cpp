// Speed of the data copy: a subject of 500 frames with 3,000 tests copied into a
// target that already holds the same course (every code collides), goal < 2 s;
// the results of 1,000 students merged back, goal < 1 s.
#include "BenchTiming.h"
#include "DataCopy.h"
#include "Database.h"
#include "ResultsMerge.h"
#include "Tcvn3.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Binds by position and so replaces the values of the previous call, which lets one prepared query
// serve many rows. A failed insert aborts the program, so that no time is ever printed for a
// half-filled database.
void exec(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        std::abort();
}

// 10 chapters of 5 sections of 10 frames, each frame with two tests of each kind.
void fillCourse(const QString &file)
{
    QSqlDatabase db = Database::connection(file);
    db.transaction();
    QSqlQuery q(db);
    // The stored form is needed because plain SQL does no conversion. MergeResults is later asked
    // for this same name.
    q.exec(QStringLiteral("INSERT INTO Mon VALUES (1, '%1', NULL, -1, NULL, NULL, NULL)").arg(Tcvn3::toStored(QStringLiteral("Tin học"))));
    // One query per table, each prepared once before the loops. They are separate objects because
    // preparing another statement on a query would discard the one it holds.
    QSqlQuery chapter(db), section(db), frame(db), choose(db), match34(db), match45(db);
    chapter.prepare(QStringLiteral("INSERT INTO Chuong_bai VALUES (1, ?, 'C', NULL, NULL)"));
    section.prepare(QStringLiteral("INSERT INTO Muc VALUES (1, ?, ?, 'M', NULL, NULL)"));
    frame.prepare(QStringLiteral("INSERT INTO Noi_dung VALUES (1, ?, ?, ?, 'L', 'hinh.bmp', ?, 5, 1)"));
    choose.prepare(QStringLiteral("INSERT INTO Chon_dung_135 VALUES (1, ?, ?, ?, ?, ?, NULL, NULL, 1, 10, -1)"));
    match34.prepare(QStringLiteral("INSERT INTO Ghep_doi_34 (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Su_dung) VALUES (1, ?, ?, ?, ?, -1)"));
    match45.prepare(QStringLiteral("INSERT INTO Ghep_doi_45 (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, Thu_tu_de, Su_dung) VALUES (1, ?, ?, ?, ?, -1)"));
    // About 2 KB of rich text, written to each frame and to each choose-correct test, so the copy
    // moves content and not just keys.
    const QByteArray rtf = QByteArray("{\\rtf1\\ansi ") + QByteArray(2000, 'x') + "}";
    int sectionCode = 0;
    for (int c = 1; c <= 10; ++c) {
        exec(chapter, {c});
        // sectionCode is not reset per chapter: chapter 1 holds sections 1 to 5 and chapter 10
        // holds 46 to 50. Frame codes do start again at 1 in each section. The total is 10 * 5 *
        // 10 = 500 frames and, with two tests of three kinds, 3,000 tests.
        for (int s = 0; s < 5; ++s) {
            exec(section, {c, ++sectionCode});
            for (int f = 1; f <= 10; ++f) {
                exec(frame, {c, sectionCode, f, rtf});
                for (int t = 1; t <= 2; ++t) {
                    exec(choose, {c, sectionCode, f, t, rtf});
                    exec(match34, {c, sectionCode, f, t});
                    exec(match45, {c, sectionCode, f, t});
                }
            }
        }
    }
    db.commit();
}

void fillResults(const QString &source, const QString &target, qint16 targetSubject)
{
    // One text serves all the students: 500 entries whose middle number cycles through 0 to 10 and
    // whose last through 1 to 3. Entry 0 is "1_0_1" and entry 12 is "1_1_1".
    QStringList entries;
    for (int i = 0; i < 500; ++i)
        entries << QStringLiteral("1_%1_%2").arg(i % 11).arg(1 + i % 3);
    const QString text = entries.join(QLatin1Char(' '));
    QSqlDatabase s = Database::connection(source), t = Database::connection(target);
    s.transaction();
    t.transaction();
    QSqlQuery result(s), student(t), older(t);
    result.prepare(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (?, 1, NULL, ?)"));
    student.prepare(QStringLiteral("INSERT INTO Hoc_sinh VALUES (?, 'HS', '6A', NULL, NULL, NULL)"));
    older.prepare(QStringLiteral("INSERT INTO Diem_mon_hoc VALUES (?, ?, NULL, ?)"));
    // The students go into the target and their full results into the source. Even-numbered
    // students also get the first 250 entries in the target, so the merge meets 500 students with
    // older results there and 500 with none.
    for (int i = 1; i <= 1000; ++i) {
        exec(result, {i, text});
        exec(student, {i});
        if (i % 2 == 0)
            exec(older, {i, int(targetSubject), entries.mid(0, 250).join(QLatin1Char(' '))});
    }
    s.commit();
    t.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir from, into;
    const QString source = QDir(from.path()).filePath(QStringLiteral("Database.mdb"));
    const QString target = QDir(into.path()).filePath(QStringLiteral("Database.mdb"));
    Database::createFile(source);
    Database::createFile(target);
    fillCourse(source);
    fillCourse(target);

    NodeCodes subject;
    // Level 1 with only the subject's code set names the whole subject.
    subject.level = 1;
    subject.Ma_mon = 1;
    CopyReport report;
    QElapsedTimer copyTimer;
    // Timed once, not as a best of several: the copy adds to the target, so a second run would not
    // start from the same state.
    copyTimer.start();
    report = CopyNode(source, subject, target, NodeCodes{});
    const double copySeconds = copyTimer.nsecsElapsed() / 1e9;
    std::printf("copy of a 500-frame subject with 3,000 tests into a full target: %.3f s (%d rows, goal < 2 s)\n",
                copySeconds, report.rows);

    // The merge goes into the copy just made: the same name would find the target's first subject, so the
    // target's own course is renamed away first.
    QSqlQuery(Database::connection(target)).exec(QStringLiteral("UPDATE Mon SET Ten_mon = 'Khac' WHERE Ma_mon = 1"));
    // Has to follow the copy, because the older results must carry the code the copied subject was
    // given in the target.
    fillResults(source, target, report.placed.Ma_mon);
    // A single run, since a repeat would find the results already merged.
    const double mergeSeconds = bestSeconds(1, [&] { MergeResults(source, target, QStringLiteral("Tin học")); });
    std::printf("merge of the results of 1,000 students: %.3f s (goal < 1 s)\n", mergeSeconds);
    Database::closeAll();
    // The exit code tells whether both goals were met: 1.2 s for the copy and 1.1 s for the merge
    // give 1.
    return copySeconds < 2 && mergeSeconds < 1 ? 0 : 1;
}
