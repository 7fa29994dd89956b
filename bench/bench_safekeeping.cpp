// What keeping a year of results safe costs: the tool's RTF conversions on large
// files (time and peak memory, which must grow linearly with the input), and the
// start's integrity check and daily copy on a large database.
//
//   bench_safekeeping [MEGABYTES_OF_DATABASE]   (default 200)
#include "Backup.h"
#include "BenchProcess.h"
#include "BenchTiming.h"
#include "Database.h"
#include "Integrity.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Short paragraphs in a .VnTime font with a bold word in another font: many
// paragraphs and format changes per megabyte, the hard case for a reader.
void writeShortParagraphs(const QString &path, qint64 megabytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // Declares the two fonts that the paragraphs switch between as \f0 and \f1.
    f.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 .VnTime;}{\\f1 Arial;}}\n");
    const qint64 size = megabytes * 1024 * 1024;
    // The position counts the header too. The loop stops after the first paragraph that reaches
    // the size, so the file is larger by less than one paragraph and the closing brace. The
    // running number makes the paragraphs differ, and the inner braces end the bold and the second
    // font.
    for (qint64 i = 0; f.pos() < size; ++i)
        f.write(QByteArray("\\pard\\f0 D\\'b9y h\\'e4c {\\b\\f1 ") + QByteArray::number(i) + "} v\\'ean b\\'b6n.\\par\n");
    f.write("}");
}

void makeDatabase(const QString &path, qint64 megabytes)
{
    // One of this program's files (the day's copy refuses any other), grown
    // by one table of long requests.
    Database::createFile(path);
    Database::closeAll();
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TT_Nguoc VALUES (1, ?, ?)", -1, &insert, nullptr);
    const QByteArray text(2000, 'x');
    const qint64 rows = megabytes * 1024 * 1024 / 2048;
    for (qint64 i = 0; i < rows; ++i) {
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number reads as 0, which gives a table without rows.
    const qint64 databaseMb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/dayhoc-tool"));
    QTemporaryDir dir;

    std::printf("dayhoc-tool rtf on short paragraphs (goal: linear, 64 MB < 10 s and < 5x the input in memory)\n");
    // Linear growth shows as about four times the seconds from 8 to 32 MB and twice from 32 to 64
    // MB.
    for (const qint64 mb : {8, 32, 64}) {
        const QString file = dir.filePath(QStringLiteral("short-%1.rtf").arg(mb));
        writeShortParagraphs(file, mb);
        for (const char *mode : {"text", "html"}) {
            const Measure m = runTool(tool, {QStringLiteral("rtf"), QString::fromLatin1(mode), file});
            // The ratio is peak megabytes by input megabytes: 163,840 KB for the 32 MB file is 160
            // MB, printed as 5.0x.
            std::printf("  rtf %-4s %3lld MB: %6.2f s, peak %5ld MB (%.1fx the input)\n", mode,
                        static_cast<long long>(mb), m.seconds, m.peakKb / 1024, m.peakKb / 1024.0 / double(mb));
        }
        // Keeps only one of the large inputs on disk at a time.
        QFile::remove(file);
    }

    std::printf("start-up on a %lld MB database (goal: < 500 ms added)\n", static_cast<long long>(databaseMb));
    const QString database = dir.filePath(QStringLiteral("Database.mdb"));
    makeDatabase(database, databaseMb);
    Integrity::Report report;
    // The second argument is the bound in milliseconds; the 0 further down lets the check run to
    // its end. report keeps the state of the last of the three runs.
    const double bounded = bestSeconds(3, [&] { report = Integrity::quickCheck(database, 300); });
    std::printf("  quick check, bounded to 300 ms: %.3f s (%s)\n", bounded,
                report.state == Integrity::State::Whole ? "finished" : "stopped at the bound, nothing found");
    const double full = bestSeconds(1, [&] { Integrity::quickCheck(database, 0); });
    std::printf("  quick check to the end:         %.3f s\n", full);
    QDate day(2026, 1, 1);
    // The assignment inside the call moves the date on by one each run, so each of the three runs
    // is the first start of its day. With the same date throughout, the later runs would not
    // measure the making of a first copy.
    const double copy = bestSeconds(3, [&] { Backup::dailyCopy(database, day = day.addDays(1)); });
    std::printf("  daily copy (first start of a day only): %.3f s\n", copy);
    return 0;
}
