// Speed of the main window's lists: filling each list and the name lookup of
// each click, on a curriculum of 5,000 subjects, 5,000 chapters in one subject
// and 5,000 frames in one section. Goal: under 16 ms each.
#include "AppState.h"
#include "BenchTiming.h"
#include "Database.h"
#include "FrmMain.h"
#include "Tcvn3.h"
#include "Windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// Serves as the number of subjects, of chapters and of frames. Codes run from 1, so it is also the
// code of the last row, and count - 1 is that row's index in a list. The report labels spell out
// 5,000 as text and do not follow a change here.
constexpr int count = 5000;

template <class F>
double bestMs(int runs, F &&f)
{
    // bestSeconds() works in seconds; the factor gives the milliseconds that report() holds
    // against 16.
    return bestSeconds(runs, std::forward<F>(f)) * 1e3;
}

// A purpose or content text of some size, as real rows carry them.
QString filler(int size)
{
    const QString sentence = QStringLiteral("Học sinh đọc kỹ liều này rồi làm bài kiểm tra. ");
    QString s;
    // Whole sentences are added until the text is long enough, then left() cuts it to exactly size
    // characters. The size is counted before the conversion to the stored encoding.
    while (s.size() < size)
        s += sentence;
    return Tcvn3::toStored(s.left(size));
}

void generate(const QString &path)
{
    Database::createFile(path);
    QSqlDatabase db = Database::connection(path);
    // One transaction holds all 15,001 inserts (5,000 subjects, 5,000 chapters, one section, 5,000
    // frames). Without it each row would be a commit of its own and the set-up would take far
    // longer.
    db.transaction();
    QSqlQuery q(db);
    const QString purpose = filler(2000);
    // The space after \ansi ends the control word, so the first letter of the filler is not read
    // as part of it.
    const QString content = QStringLiteral("{\\rtf1\\ansi ") + filler(8000) + QLatin1Char('}');
    q.prepare(QStringLiteral("INSERT INTO Mon VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= count; ++i) {
        // Values go to the placeholders in the order they are added, so these calls must keep the
        // column order of Mon. Each exec() starts the positions over for the next row.
        q.addBindValue(i);
        q.addBindValue(Tcvn3::toStored(QStringLiteral("Môn học số %1").arg(i)));
        q.addBindValue(QStringLiteral("C:\\Hinh\\mon%1.bmp").arg(i));
        q.addBindValue(-1);
        // An empty QVariant is stored as NULL.
        q.addBindValue(QVariant());
        q.addBindValue(QVariant());
        q.addBindValue(purpose);
        q.exec();
    }
    q.prepare(QStringLiteral("INSERT INTO Chuong_bai VALUES (?, ?, ?, ?, ?)"));
    for (int i = 1; i <= count; ++i) {
        // Every chapter belongs to subject 1, so that subject's chapter list has all 5,000 rows;
        // the other subjects have none.
        q.addBindValue(1);
        q.addBindValue(i);
        q.addBindValue(Tcvn3::toStored(QStringLiteral("Chương số %1").arg(i)));
        q.addBindValue(QVariant());
        q.addBindValue(purpose);
        q.exec();
    }
    // The only section: subject 1, chapter 1, section 1. Chapters 2 to 5,000 have no section,
    // which matters for the clicks timed in main().
    q.prepare(QStringLiteral("INSERT INTO Muc VALUES (1, 1, 1, ?, NULL, ?)"));
    q.addBindValue(Tcvn3::toStored(QStringLiteral("Mục lớn")));
    q.addBindValue(purpose);
    q.exec();
    q.prepare(QStringLiteral("INSERT INTO Noi_dung VALUES (1, 1, 1, ?, ?, NULL, ?, 5, 1)"));
    for (int i = 1; i <= count; ++i) {
        q.addBindValue(i);
        q.addBindValue(Tcvn3::toStored(QStringLiteral("Liều số %1").arg(i)));
        q.addBindValue(content);
        q.exec();
    }
    db.commit();
}

void report(const char *what, double ms)
{
    // The verdict is only printed. Exactly 16 ms already counts as SLOW, because the comparison is
    // strict.
    std::printf("%-52s %7.2f ms  %s\n", what, ms, ms < 16 ? "ok" : "SLOW");
}

} // namespace

int main(int argc, char *argv[])
{
    // QApplication picks its platform plugin while it is constructed, so the variable must be set
    // before. A value from the caller is kept, for example to watch the windows on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    generate(QDir(dir.path()).filePath(QStringLiteral("Database.mdb")));
    // From here on a relative file name resolves inside the temporary folder, so this comes before
    // the window is created.
    QDir::setCurrent(dir.path());

    FrmMain *w = Windows::get<FrmMain>();
    const int runs = 5;
    // Each run clears the list first, so no run adds to the rows of the one before; the time for
    // clearing is part of the figure.
    report("fill the subject list (5,000)", bestMs(runs, [&] {
               w->ClearHierarchyList(1);
               w->FillHierarchyList(1);
           }));
    // The codes of the one path that generate() filled down to the frames. They must be set before
    // the lower lists are filled.
    AppState.Ma_mon = 1;
    AppState.Ma_chuong_bai = 1;
    AppState.Ma_muc = 1;
    AppState.TheorySubject = -1;
    report("fill the chapter list (5,000)", bestMs(runs, [&] {
               w->ClearHierarchyList(2);
               w->FillHierarchyList(2);
           }));
    report("fill the section list (1)", bestMs(runs, [&] {
               w->ClearHierarchyList(3);
               w->FillHierarchyList(3);
           }));
    report("fill the frame list (5,000)", bestMs(runs, [&] {
               w->ClearHierarchyList(4);
               w->FillHierarchyList(4);
           }));

    // Being volatile, it makes the compiler carry out each store, so the lookups cannot be dropped
    // as unused work.
    volatile int sink = 0;
    // These names must match the patterns in generate() letter for letter, otherwise the lookups
    // would time a name that does not exist.
    const QString lastSubject = QStringLiteral("Môn học số %1").arg(count);
    const QString lastChapter = QStringLiteral("Chương số %1").arg(count);
    const QString lastFrame = QStringLiteral("Liều số %1").arg(count);
    report("subject lookup: code of the last subject", bestMs(runs, [&] { sink = w->SubjectField(lastSubject, 1).toInt(); }));
    report("subject lookup: purpose of the last subject",
           bestMs(runs, [&] { sink = int(w->SubjectField(lastSubject, 6).toString().size()); }));
    report("chapter lookup: code of the last chapter", bestMs(runs, [&] { sink = w->ChapterField(lastChapter, 1).toInt(); }));
    report("section lookup: code of the section",
           bestMs(runs, [&] { sink = w->SectionField(QStringLiteral("Mục lớn"), 1).toInt(); }));
    report("frame lookup: code of the last frame", bestMs(runs, [&] { sink = w->FrameField(lastFrame, 1).toInt(); }));

    // Whole clicks of the authoring walk, lookups and list fills together.
    w->Opt_Soanbai->setChecked(true);
    // Fills the chapter list again, so that row count - 1 exists when the timed clicks select it.
    w->ClearHierarchyList(2);
    w->FillHierarchyList(2);
    report("click the last chapter (lookup, fill sections)", bestMs(runs, [&] {
               // setCurrentRow() only moves the current item and does not emit clicked(), so the
               // signal is emitted by hand to run what a mouse click would run.
               w->List_Chuong->setCurrentRow(count - 1);
               emit w->List_Chuong->clicked(w->List_Chuong->currentIndex());
           }));
    // Only chapter 1 has a section. This untimed click goes back to the first row, so that
    // List_Muc has a row to click in the next step.
    w->List_Chuong->setCurrentRow(0);
    emit w->List_Chuong->clicked(w->List_Chuong->currentIndex());
    report("click the section (lookup, fill 5,000 frames)", bestMs(runs, [&] {
               w->List_Muc->setCurrentRow(0);
               emit w->List_Muc->clicked(w->List_Muc->currentIndex());
           }));
    report("click the last frame (lookup)", bestMs(runs, [&] {
               // Relies on the section click just before, which left the 5,000 frames in the list.
               w->List_Lieu->setCurrentRow(count - 1);
               emit w->List_Lieu->clicked(w->List_Lieu->currentIndex());
           }));
    // Windows go before the connections, so no window outlives the database it reads.
    Windows::closeAll();
    Database::closeAll();
    // sink last held the code of the last frame, so a normal run returns success; a SLOW line does
    // not change the exit code.
    return sink == -1 ? EXIT_FAILURE : EXIT_SUCCESS;
}
