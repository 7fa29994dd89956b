// Speed of the database boundary: the TCVN3 codec and the record cursor.
#include "AppError.h"
#include "AppState.h"
#include "BenchTiming.h"
#include "Database.h"
#include "RecordCursor.h"
#include "ResultWrite.h"
#include "ResultsText.h"
#include "Store.h"
#include "Tcvn3.h"
#include "Tcvn3Stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <iconv.h>
#include <memory>
#include <vector>

namespace {

// Repeats one sentence until there is enough and cuts it to exactly size, so the text may end in
// the middle of a word. The size counts QString's 16-bit units, not bytes: 10 * 1024 * 1024 of
// them take 20 MiB of memory.
QString vietnameseText(qsizetype size)
{
    const QString sentence = QStringLiteral("Dạy học chương trình hoá giúp học sinh tự học từng liều kiến thức. ");
    QString s;
    // The loop can overshoot size by less than one sentence, so this much room means the string is
    // not moved while it grows.
    s.reserve(size + sentence.size());
    while (s.size() < size)
        s += sentence;
    s.truncate(size);
    return s;
}

// The whole buffer through glibc's converter; the output's size.
size_t throughIconv(const char *to, const char *from, const QByteArray &input)
{
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure as -1 cast to its handle type, not as null. The caller then gets
    // 0, the same as for an empty output.
    if (cd == iconv_t(-1))
        return 0;
    // One call must fit the whole output, as there is no loop to enlarge the buffer. A TCVN byte
    // becomes at most three bytes of UTF-8 for a Vietnamese letter, and the other direction
    // shrinks, so four times the input is enough. Leaving the bytes uninitialized keeps a
    // pointless fill out of the measured time.
    QByteArray out(input.size() * 4 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char *o = out.data();
    size_t outLeft = size_t(out.size());
    // iconv moves both pointers and counts down both lengths as it goes, which is why they are
    // separate variables. The input bytes are only read; the const_cast above is there for the C
    // signature.
    iconv(cd, &in, &inLeft, &o, &outLeft);
    // A call without input writes out whatever the converter still holds back and returns it to
    // its starting state. Without it the last character could be missing from the output.
    iconv(cd, nullptr, nullptr, &o, &outLeft);
    iconv_close(cd);
    return size_t(out.size()) - outLeft;
}

// Adds rows to Hoc_sinh through one cursor, each its own write or all in one.
void addStudents(const QString &path, int first, int count, bool oneTransaction)
{
    RecordCursor c;
    Query q = Query::wholeTable(QStringLiteral("Hoc_sinh"));
    // A condition no row can meet, so the cursor starts empty however many students the file
    // already has, and the time measured is that of adding.
    q.condition = QStringLiteral("1 = 0");
    c.bind(path, q);
    // Both ways of writing run this same loop, so the difference between their times comes from
    // the transactions alone.
    auto add = [&] {
        // The codes run from first to first + count - 1: first 500 and count 499 give 500 to 998.
        // The caller moves first on between calls so that no code comes twice.
        for (int i = first; i < first + count; ++i) {
            c.addNew();
            c.setField(0, i);
            c.setField(1, QStringLiteral("Trần Thị Ánh %1").arg(i));
            c.setField(2, QStringLiteral("10A1"));
            c.update();
        }
    };
    if (!oneTransaction) {
        add();
        return;
    }
    // The cursor does the writing itself, so the Writes argument is left unnamed; the operation is
    // here for the one transaction it puts around all the rows.
    Store::of(path).run(QStringLiteral("bench.students"), [&](Writes &) { add(); });
}

// Shared by the file's maker, the recording loop and the expected total, which must agree: 200
// students times 50 frames are the 10,000 recordings of the first part, and 8 * 25 * 50 makes the
// second part the same size.
constexpr int recordingFrames = 50;

// A subject of `recordingFrames` frames and the students who record in it.
void makeRecordingFile(const QString &path, int students)
{
    Database::createFile(path);
    Store::of(path).run(QStringLiteral("bench.course"), [&](Writes &w) {
        // The subject, chapter and section all have code 1 and the frames run from 1 to 50, which
        // are the codes recordResults builds its frame from.
        w.exec(QStringLiteral("Mon"), QStringLiteral("INSERT INTO Mon (Ma_mon, Ten_mon, Ly_thuyet) VALUES (1, 'Tin', -1)"));
        for (int f = 1; f <= recordingFrames; ++f)
            w.exec(QStringLiteral("Noi_dung"),
                   QStringLiteral("INSERT INTO Noi_dung (Ma_mon, Ma_chuong_bai, Ma_muc, Ma_lieu, He_so) VALUES (1, 1, 1, ?, 1)"),
                   {f});
        // Student codes are 1 to students without gaps, so the worker processes can divide them
        // into ranges by arithmetic.
        for (int s = 1; s <= students; ++s)
            w.exec(QStringLiteral("Hoc_sinh"), QStringLiteral("INSERT INTO Hoc_sinh (Ma_hoc_sinh) VALUES (?)"), {s});
    });
}

// One recording of one frame by one student ends in either count or failed, while the retries
// before it are counted apart. So 25 students over 50 frames give count + failed = 1250 however
// often the lock turned them away.
struct Recorded {
    int count = 0;
    int failed = 0;  // refused by the recording (out of order) or failed otherwise
    int retried = 0; // told "locked by another program, try again", and tried again
    double slowestMs = 0;
};

// Each student records every frame in order, one result per operation. A
// recording the lock turned away is tried again, as the student is told to.
Recorded recordResults(const QString &path, int firstStudent, int students)
{
    Store &store = Store::of(path);
    Recorded done;
    // Frames are the outer loop: a student gets frame f before frame f + 1, as the recording
    // demands, while neighbouring writes go to different students' results.
    for (int f = 1; f <= recordingFrames; ++f) {
        for (int s = firstStudent; s < firstStudent + students; ++s) {
            // Repeats one recording until it is counted or fails for a reason other than the lock.
            // There is no limit on the tries, so a lock that is never released would keep it here.
            for (;;) {
                // A new timer for each attempt: slowestMs is the longest single attempt, not the
                // sum of the attempts a retried recording needed.
                QElapsedTimer t;
                t.start();
                try {
                    // The last argument cycles through 0 to 10 with the frame: frame 10 gives 10,
                    // frame 11 gives 0 and frame 50 gives 6.
                    const ResultsText::Verdict v = WriteFrameResult(store, s, {1, 1, 1, qint16(f)}, 1, qint16(f % 11));
                    if (v == ResultsText::Verdict::First || v == ResultsText::Verdict::Next)
                        ++done.count;
                    else
                        ++done.failed;
                } catch (const AppError &e) {
                    // Taken here too because the continue below skips the line after the try
                    // block, and an attempt that waited for the lock and lost is just the kind
                    // that may be slowest.
                    done.slowestMs = std::max(done.slowestMs, t.nsecsElapsed() / 1e6);
                    if (e.number() == ErrorNumber::DatabaseLocked) {
                        ++done.retried;
                        continue;
                    }
                    ++done.failed;
                }
                done.slowestMs = std::max(done.slowestMs, t.nsecsElapsed() / 1e6);
                break;
            }
        }
    }
    return done;
}

// Every entry of every results text in the file.
int storedEntries(const QString &path)
{
    // Counts what is really in the file, independently of what the recording loops claim, so that
    // lost writes show as a difference between the two numbers printed.
    int entries = 0;
    QSqlQuery q(Database::connection(path));
    q.exec(QStringLiteral("SELECT Ket_qua FROM Diem_mon_hoc"));
    while (q.next())
        entries += int(ResultsText::Entries(q.value(0).toString()).size());
    return entries;
}

// One of the processes recording at once: its students, then "count failed slowestMs".
int recordWorker(const QStringList &args)
{
    // Arguments 0 and 1 are the program and the option; then come the path, the first student's
    // code and the number of students. A missing number reads as 0, which leaves no student to
    // record for.
    const Recorded done = recordResults(args.value(2), args.value(3).toInt(), args.value(4).toInt());
    // Four fields with single blanks between them, as in "1250 0 3 12.345". benchRecording picks
    // them by position, so order and separator must change in both places together.
    std::printf("%d %d %d %.3f\n", done.count, done.failed, done.retried, done.slowestMs);
    return 0;
}

void benchRecording()
{
    // 10,000 recordings one after another through the operation.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Database.mdb"));
    constexpr int students = 200;
    makeRecordingFile(path, students);
    QElapsedTimer t;
    t.start();
    const Recorded one = recordResults(path, 1, students);
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("%d result recordings one after another: %.0f results/s (%.1f s), slowest %.1f ms; "
                "%d stored entries, %d failed\n",
                one.count, one.count / seconds, seconds, one.slowestMs, storedEntries(path), one.failed);
    Database::closeAll();

    // 8 processes recording into one file at once, each for its own students.
    QTemporaryDir shared;
    const QString sharedPath = QDir(shared.path()).filePath(QStringLiteral("Database.mdb"));
    constexpr int processes = 8;
    constexpr int perProcess = 25;
    makeRecordingFile(sharedPath, processes * perProcess);
    // Lets go of this process's connections before the workers start, so that it holds nothing
    // open on the file they compete for. storedEntries asks for a connection again at the end.
    Database::closeAll();
    std::vector<std::unique_ptr<QProcess>> workers;
    // Starting the processes falls within the measured time, so the combined rate includes their
    // loading.
    t.restart();
    for (int p = 0; p < processes; ++p) {
        // A QProcess can be neither copied nor moved, so the vector holds pointers.
        auto worker = std::make_unique<QProcess>();
        // Runs this same program again with the worker option. The ranges do not overlap: process
        // 0 takes students 1 to 25 and process 7 takes 176 to 200, so the processes share the
        // file's lock but no student's results.
        worker->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--record-worker"), sharedPath, QString::number(p * perProcess + 1),
                       QString::number(perProcess)});
        workers.push_back(std::move(worker));
    }
    Recorded all;
    for (auto &worker : workers) {
        // Waits without a time limit. Waiting in starting order does not change the total, since
        // the clock is read after the last one has ended.
        worker->waitForFinished(-1);
        const QStringList parts = QString::fromLatin1(worker->readAllStandardOutput()).split(QLatin1Char(' '));
        // value() gives an empty string for a field that is not there, which counts as 0. A worker
        // that printed nothing therefore adds nothing and shows up as a shortfall against the
        // expected entries.
        all.count += parts.value(0).toInt();
        all.failed += parts.value(1).toInt();
        all.retried += parts.value(2).toInt();
        all.slowestMs = std::max(all.slowestMs, parts.value(3).toDouble());
    }
    const double together = t.nsecsElapsed() / 1e9;
    std::printf("%d processes recording at once: %d results, %.0f results/s (%.1f s), slowest wait for the lock "
                "%.1f ms; %d stored entries (%d expected), %d failed, %d tried again after \"locked\"\n",
                processes, all.count, all.count / together, together, all.slowestMs, storedEntries(sharedPath),
                processes * perProcess * recordingFrames, all.failed, all.retried);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Comes before the measurements: a worker must do its recordings and leave, or it would run
    // the whole benchmark and start workers of its own.
    if (app.arguments().value(1) == QLatin1String("--record-worker"))
        return recordWorker(app.arguments());
    constexpr qsizetype size = 10 * 1024 * 1024;
    const QString text = vietnameseText(size);
    const QByteArray bytes = Tcvn3::encode(text);
    // Adding each result's size to a volatile gives the compiler a use it may not remove, so the
    // conversions measured are really carried out.
    volatile qsizetype sink = 0;

    // The rate divides characters, not bytes of memory, by the best time: 10,485,760 characters in
    // 0.01 s print as 1049 MB/s.
    const double enc = bestSeconds(5, [&] { sink = sink + Tcvn3::encode(text).size(); });
    const double dec = bestSeconds(5, [&] { sink = sink + Tcvn3::decode(bytes).size(); });
    std::printf("tcvn3 encode: %.0f MB/s (10 MB of characters)\n", size / enc / 1e6);
    std::printf("tcvn3 decode: %.0f MB/s (10 MB of bytes)\n", bytes.size() / dec / 1e6);
    // glibc's converter on the same text in the same run (from and to UTF-8;
    // ours reads and makes the program's UTF-16 text).
    const QByteArray utf8 = text.toUtf8();
    volatile size_t isink = 0;
    // The input is UTF-8, but the rate below still divides by the number of characters, as for our
    // encoder. The ratio compares times: 0.05 s against our 0.01 s is 5x.
    const double ienc = bestSeconds(5, [&] { isink = isink + throughIconv("TCVN5712-1", "UTF-8", utf8); });
    const double idec = bestSeconds(5, [&] { isink = isink + throughIconv("UTF-8", "TCVN5712-1", bytes); });
    std::printf("iconv TCVN5712-1 encode: %.0f MB/s; ours is %.1fx its speed\n", size / ienc / 1e6, ienc / enc);
    std::printf("iconv TCVN5712-1 decode: %.0f MB/s; ours is %.1fx its speed\n", bytes.size() / idec / 1e6,
                idec / dec);
    // The tool's own loops on the UTF-8 and TCVN3 bytes, 1 MiB at a time as it reads them.
    const auto blocks = [](const QByteArray &input, auto &&convert) {
        QByteArray out;
        // The last block is whatever remains. The output is emptied before each block, so it never
        // holds more than one block's result.
        for (qsizetype at = 0; at < input.size(); at += 1 << 20) {
            out.resize(0);
            convert(input.constData() + at, std::min<qsizetype>(1 << 20, input.size() - at), out);
        }
    };
    const double senc = bestSeconds(5, [&] {
        // One encoder lives through all the blocks of a run, because a block can end inside a
        // UTF-8 character whose remaining bytes open the next. Decoding below needs no such
        // object: TCVN3 has one byte to a character, so blocks stand alone.
        Tcvn3Stream::Encoder encoder;
        blocks(utf8, [&](const char *data, qsizetype size, QByteArray &out) { encoder.feed(data, size, false, out); });
    });
    const double sdec = bestSeconds(5, [&] { blocks(bytes, Tcvn3Stream::decode); });
    std::printf("tcvn3 stream encode (the tool's loop): %.0f MB/s of UTF-8 (%.1f ms); decode: %.0f MB/s (%.1f ms)\n",
                utf8.size() / senc / 1e6, senc * 1e3, bytes.size() / sdec / 1e6, sdec * 1e3);
    // The whole process, as an administrator runs it on a file: dayhoc-tool
    // beside iconv on the same 10 MB, standard input from the file, output thrown away.
    {
        QTemporaryDir files;
        const QString textFile = QDir(files.path()).filePath(QStringLiteral("text.utf8"));
        const QString bytesFile = QDir(files.path()).filePath(QStringLiteral("text.tcvn3"));
        // Both inputs are complete on disk before a process is timed; a failed open or a short
        // write ends the benchmark with exit code 1.
        for (const auto &[path, data] : {std::pair{textFile, utf8}, std::pair{bytesFile, bytes}}) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
                return 1;
        }
        const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/dayhoc-tool"));
        // Measures from before the start to the end of the process and keeps the best of seven.
        // The child reads the file and writes to the null device directly, so no data passes
        // through this program and its speed does not enter the result.
        const auto run = [](const QString &program, const QStringList &args, const QString &input) {
            return bestSeconds(7, [&] {
                QProcess p;
                p.setStandardInputFile(input);
                p.setStandardOutputFile(QProcess::nullDevice());
                p.start(program, args);
                p.waitForFinished(-1);
            });
        };
        const double toolEnc = run(tool, {QStringLiteral("tcvn3"), QStringLiteral("encode")}, textFile);
        const double iconvEnc = run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                                              QStringLiteral("TCVN5712-1")}, textFile);
        const double toolDec = run(tool, {QStringLiteral("tcvn3"), QStringLiteral("decode")}, bytesFile);
        const double iconvDec = run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("TCVN5712-1"), QStringLiteral("-t"),
                                                              QStringLiteral("UTF-8")}, bytesFile);
        std::printf("dayhoc-tool tcvn3 encode, whole process on %.1f MB of UTF-8: %.0f ms; iconv: %.0f ms; "
                    "ours is %.1fx as fast (goal: at least 2x)\n",
                    utf8.size() / 1e6, toolEnc * 1e3, iconvEnc * 1e3, iconvEnc / toolEnc);
        std::printf("dayhoc-tool tcvn3 decode, whole process on %.1f MB of TCVN3: %.0f ms; iconv: %.0f ms; "
                    "ours is %.1fx as fast (goal: ahead)\n",
                    bytes.size() / 1e6, toolDec * 1e3, iconvDec * 1e3, iconvDec / toolDec);
        // The start alone (an empty input): what loading the program costs of the above.
        const QString emptyFile = QDir(files.path()).filePath(QStringLiteral("empty"));
        // Opening for writing creates the file, and the temporary object closes it at the end of
        // the statement, leaving it with no bytes.
        QFile(emptyFile).open(QIODevice::WriteOnly);
        const double toolStart = run(tool, {QStringLiteral("tcvn3"), QStringLiteral("encode")}, emptyFile);
        const double iconvStart = run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                                                QStringLiteral("TCVN5712-1")}, emptyFile);
        std::printf("dayhoc-tool tcvn3 encode of an empty input (the start alone): %.1f ms; iconv: %.1f ms\n",
                    toolStart * 1e3, iconvStart * 1e3);
    }
    // Decomposed input (letters and combining marks, as some input methods send).
    const QString sentence = QStringLiteral("Dạy học chương trình hoá giúp học sinh tự học từng liều kiến thức. ")
                                 .normalized(QString::NormalizationForm_D);
    // Not cut to a length, so it can exceed 2 MiB of characters by part of a sentence; the rate is
    // worked out from the real size.
    QString decomposed;
    while (decomposed.size() < 2 * 1024 * 1024)
        decomposed += sentence;
    const double dcomp = bestSeconds(3, [&] { sink = sink + Tcvn3::encode(decomposed).size(); });
    std::printf("tcvn3 encode of decomposed text: %.0f MB/s (%.1f MB of characters)\n",
                decomposed.size() / dcomp / 1e6, decomposed.size() / 1e6);

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Database.mdb"));
    Database::createFile(path);
    constexpr int rows = 100000;
    {
        // Filled by plain SQL rather than through the cursor, so the text has to be put into its
        // stored form here. This part is not timed.
        QSqlDatabase db = Database::connection(path);
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Hoc_sinh VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < rows; ++i) {
            // The codes start at 1 but the names at 0: the row with code 100000 is named "Nguyễn
            // Văn Học 99999", the name the search below looks for.
            q.addBindValue(i + 1);
            q.addBindValue(Tcvn3::toStored(QStringLiteral("Nguyễn Văn Học %1").arg(i)));
            q.addBindValue(Tcvn3::toStored(QStringLiteral("10A%1").arg(i % 9)));
            q.addBindValue(Tcvn3::toStored(QStringLiteral("2026-2029")));
            q.addBindValue(i % 2);
            q.addBindValue(2026);
            q.exec();
        }
        db.commit();
    }
    // BindRecordSource is given no path, so the database must be named here before the first bind.
    AppState.DatabaseName = path;
    RecordCursor cursor;
    const double bind = bestSeconds(3, [&] { BindRecordSource(cursor, Query::wholeTable(QStringLiteral("Hoc_sinh"))); });
    const double scan = bestSeconds(3, [&] {
        // Adding up both columns uses the values read, so the scan cannot skip fetching them. The
        // sum itself means nothing.
        qsizetype chars = 0;
        for (cursor.moveFirst(); !cursor.atEOF(); cursor.moveNext())
            chars += cursor.text(1).size() + cursor.integer(0);
        sink = sink + chars;
    });
    std::printf("cursor bind of %d rows: %.0f rows/s (%.1f ms)\n", rows, rows / bind, bind * 1e3);
    std::printf("cursor full scan reading two columns: %.0f rows/s (%.1f ms)\n", rows / scan, scan * 1e3);
    // The name wanted is in the last row inserted and in no other, so the search has the whole
    // table ahead of it.
    const double find = bestSeconds(3, [&] {
        cursor.findFirst({{QStringLiteral("Ten_hoc_sinh"), QStringLiteral("Nguyễn Văn Học %1").arg(rows - 1)}});
    });
    std::printf("cursor FindFirst of the last row by name: %.1f ms\n", find * 1e3);

    // 499 rows added one by one: each its own write, then all in one transaction.
    QTemporaryDir writeDir;
    const QString writePath = QDir(writeDir.path()).filePath(QStringLiteral("Database.mdb"));
    Database::createFile(writePath);
    // Moved on inside the timed calls, so repeated runs add new students: the first measurement
    // uses 1 to 499, and the three runs of the second use 500 to 998, 999 to 1497 and 1498 to
    // 1996.
    int next = 1;
    const double autocommit = bestSeconds(1, [&] { addStudents(writePath, next, 499, false); next += 499; });
    const double together = bestSeconds(3, [&] { addStudents(writePath, next, 499, true); next += 499; });
    std::printf("499 rows, each its own write: %.0f ms; in one transaction: %.1f ms (%.0fx)\n", autocommit * 1e3,
                together * 1e3, autocommit / together);
    benchRecording();
    return 0;
}
