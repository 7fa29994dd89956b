// Speed of bringing an old database across: the whole command on a school's
// file grown to 150 frames of 1 MB (its peak memory) and on the school test
// file, beside mdb-export of the same tables; the Jet reader over the test
// fixtures; the conversion and writing of 100,000 generated rows.
#include "BenchProcess.h"
#include "BenchTiming.h"
#include "LargeJetFile.h"
#include "JetConvert.h"
#include "JetReader.h"
#include "JetTargets.h"
#include "JetWriter.h"
#include "Tcvn3.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// How a Windows of cp1252 read TCVN3 bytes: what a Jet 4 file holds.
QString windowsReading(const QString &text)
{
    // Encodes to TCVN3 and then takes each byte for a cp1252 character, so the result has one
    // character per byte. The cast to unsigned matters: bytes from 0x80 up would be negative where
    // char is signed.
    const QByteArray bytes = Tcvn3::encode(text);
    QString s;
    s.reserve(bytes.size());
    for (const char c : bytes)
        s += QChar(JetCodePage::charOf(JetCodePage::Page::Cp1252, static_cast<unsigned char>(c)));
    return s;
}

QString rtf(int size)
{
    // The body is made of RTF hex escapes, each four characters for one byte of text. The size
    // limits the escaped body, not the visible text; it is passed by up to one phrase, and the
    // header and closing brace come on top.
    QString body;
    while (body.size() < size)
        body += QStringLiteral("\\'44\\'b9y h\\'e4c ch\\'ad\\'acng tr\\'d7nh ho\\'b8 ");
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 .VnTime;}}\\f0\\fs24 ") + body + QLatin1Char('}');
}

// One old row for one of our tables: Jet 4 cells of the kinds the old file had.
QVariantList oldRow(const JetTargets::Table &table, int n, const QString &name, const QString &rich)
{
    // One cell per column in the table's own order, because the conversion later finds a cell's
    // column by its index.
    QVariantList cells;
    for (const JetTargets::Column &c : table.columns) {
        switch (c.kind) {
        case JetTargets::Kind::Int16:
            // Kept within 1 to 30000 so that it fits 16 bits in a table of any size: n = 29999
            // gives 30000 and n = 30000 gives 1 again.
            cells << qint64(n % 30000 + 1);
            break;
        case JetTargets::Kind::Int32:
            cells << qint64(n + 1);
            break;
        case JetTargets::Kind::Real:
            cells << 1.5;
            break;
        case JetTargets::Kind::YesNo:
            cells << (n % 2 == 0);
            break;
        case JetTargets::Kind::RichText:
            cells << rich;
            break;
        case JetTargets::Kind::Picture:
            // 500 different paths, repeated through the table.
            cells << QStringLiteral("C:\\DAYHOC\\HINH\\anh%1.bmp").arg(n % 500);
            break;
        default:
            cells << name;
            break;
        }
    }
    return cells;
}

// Must agree with the values oldRow makes: both integer widths are written as qint64 and so count
// as Integer, while rich text, pictures and the remaining kinds are strings and count as Text.
JetColumn::Kind oldKind(JetTargets::Kind kind)
{
    switch (kind) {
    case JetTargets::Kind::Int16:
    case JetTargets::Kind::Int32:
        return JetColumn::Kind::Integer;
    case JetTargets::Kind::Real:
        return JetColumn::Kind::Real;
    case JetTargets::Kind::YesNo:
        return JetColumn::Kind::YesNo;
    default:
        return JetColumn::Kind::Text;
    }
}

// Runs a program to its end, its standard output thrown away; the seconds it took.
double runSeconds(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::printf("  (%s %s ended with %d)\n", qPrintable(program), qPrintable(args.join(u' ')), p.exitCode());
    return t.nsecsElapsed() / 1e9;
}

// The whole command, as a user runs it, beside mdb-export of the same tables.
void wholeCommand(const QString &tool, const QString &oldFile, const QStringList &tables, qint64 rows,
                  const char *what, int runs)
{
    QTemporaryDir dir;
    int n = 0;
    const double ours = bestSeconds(runs, [&] {
        runSeconds(tool, {QStringLiteral("import-mdb"), oldFile, QDir(dir.path()).filePath(QStringLiteral("new%1.mdb").arg(++n))});
    });
    // The conversion alone, as the command's bounded child runs it (the
    // command is that child and a process of its own that bounds it).
    const QString full = QFileInfo(tool).dir().filePath(QStringLiteral("dayhoc-tool-full"));
    const double child = bestSeconds(runs, [&] {
        runSeconds(full, {QStringLiteral("import-mdb"), oldFile,
                          QDir(dir.path()).filePath(QStringLiteral("new%1.mdb").arg(++n)), QStringLiteral("--in-child")});
    });
    const double theirs = bestSeconds(runs, [&] {
        for (const QString &table : tables)
            runSeconds(QStringLiteral("mdb-export"), {oldFile, table});
    });
    std::printf("%s: import-mdb %.0f rows/s (%.3f s; its conversion alone %.0f rows/s, %.3f s), mdb-export of the "
                "same tables %.0f rows/s (%.3f s); goal: at least as fast\n",
                what, rows / ours, ours, rows / child, child, rows / theirs, theirs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir fixtures(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../tests/jetimport/fixtures")));
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/dayhoc-tool"));
    const QString school = fixtures.filePath(QStringLiteral("school-1252-V2000.mdb"));
    const QStringList ourTables = {"Mon",     "Chuong_bai",   "Muc",      "Noi_dung", "QLHeThong", "Chon_dung_135",
                                   "Ghep_doi_34", "Ghep_doi_45", "Diem_mon_hoc", "Hoc_sinh", "Diem_TG",   "TT_Nguoc"};

    // 150 frames of 1 MB each: memory must not grow with the file.
    {
        QTemporaryDir dir;
        const QString large = QDir(dir.path()).filePath(QStringLiteral("large.mdb"));
        if (!LargeJetFile::make(school, large, 150, 1000000)) {
            std::printf("large file: the school test file is not the one the generator knows\n");
            return 1;
        }
        const Measure m = runTool(tool, {QStringLiteral("import-mdb"), large, QDir(dir.path()).filePath(QStringLiteral("new.mdb"))});
        if (m.exitCode != 0)
            std::printf("  (import-mdb of the large file ended with %d)\n", m.exitCode);
        std::printf("150 frames x 1 MB (old file %lld MB): import-mdb %.1f s, peak memory %ld MB (goal < 256 MB)\n",
                    static_cast<long long>(QFileInfo(large).size() >> 20), m.seconds, m.peakKb / 1024);
        // mdb-export writes only the first 200,000 or so characters of each memo.
        wholeCommand(tool, large, ourTables, 152 + 19, "150 frames x 1 MB (mdb-export cuts each memo short)", 1);
    }
    wholeCommand(tool, school, ourTables, 21, "school test file", 5);

    // The reader: every row of every table of the three fixtures.
    qint64 rowsRead = 0;
    const double read = bestSeconds(5, [&] {
        rowsRead = 0;
        for (const QString &file : fixtures.entryList({QStringLiteral("*.mdb")})) {
            const JetReader reader(fixtures.filePath(file));
            for (int round = 0; round < 200; ++round) {
                for (const QString &table : reader.tableNames())
                    reader.readRows(table, [&](const QVariantList &) { ++rowsRead; });
            }
        }
    });
    std::printf("jet reader: %.0f rows/s (%lld rows of the fixtures, read 200 times)\n", rowsRead / read,
                static_cast<long long>(rowsRead));
    // The fixtures' tables are small, so opening a table weighs most there; a
    // school's file has twelve tables and many rows, so what counts is the time
    // per row once a table is open: the time between a table's first and last row.
    QElapsedTimer clock;
    clock.start();
    qint64 rowNs = 0;
    qint64 intervals = 0;
    int opened = 0;
    for (const QString &file : fixtures.entryList({QStringLiteral("*.mdb")})) {
        const JetReader reader(fixtures.filePath(file));
        for (int round = 0; round < 200; ++round) {
            for (const QString &table : reader.tableNames()) {
                qint64 first = -1;
                qint64 last = 0;
                qint64 n = 0;
                reader.readRows(table, [&](const QVariantList &) {
                    last = clock.nsecsElapsed();
                    if (first < 0)
                        first = last;
                    ++n;
                });
                ++opened;
                if (n > 1) {
                    rowNs += last - first;
                    intervals += n - 1;
                }
            }
        }
    }
    const double perRow = rowNs / 1e9 / double(intervals);
    const double perOpen = std::max(0.0, (read - perRow * double(rowsRead)) / opened);
    std::printf("jet reader: opening a table %.2f ms, then %.0f rows/s\n", perOpen * 1e3, 1.0 / perRow);

    // A school's file: every table with its long frame content, read whole.
    {
        const JetReader school(fixtures.filePath(QStringLiteral("school-1252-V2000.mdb")));
        qint64 rows = 0;
        qint64 longest = 0;
        const double seconds = bestSeconds(5, [&] {
            rows = 0;
            for (int round = 0; round < 20; ++round) {
                for (const QString &table : school.tableNames()) {
                    school.readRows(table, [&](const QVariantList &cells) {
                        ++rows;
                        for (const QVariant &cell : cells)
                            longest = std::max<qint64>(longest, cell.toString().size());
                    });
                }
            }
        });
        std::printf("school file (frame content of %lld bytes, read whole): %.0f rows/s, %.1f ms a reading of all "
                    "twelve tables\n",
                    static_cast<long long>(longest), rows / seconds, seconds * 1e3 / 20);
    }

    // Conversion and writing: a school's database of 100,000 rows.
    struct Share {
        const char *table;
        int rows;
    };
    const Share shares[] = {{"Noi_dung", 10000}, {"Chon_dung_135", 30000}, {"Ghep_doi_34", 5000},
                            {"Ghep_doi_45", 5000}, {"Hoc_sinh", 20000}, {"Diem_mon_hoc", 30000}};
    const QString name = windowsReading(QStringLiteral("Dạy học chương trình hoá"));
    const QString frameText = rtf(2000);
    const QString phrase = rtf(300);
    std::vector<std::pair<const JetTargets::Table *, std::vector<QVariantList>>> old;
    int total = 0;
    for (const Share &share : shares) {
        for (const JetTargets::Table &t : JetTargets::tables()) {
            if (t.name != QLatin1String(share.table))
                continue;
            std::vector<QVariantList> rows;
            for (int i = 0; i < share.rows; ++i)
                rows.push_back(oldRow(t, i, name, t.name == QLatin1String("Noi_dung") ? frameText : phrase));
            old.emplace_back(&t, std::move(rows));
            total += share.rows;
        }
    }

    std::vector<JetWriter::Rows> converted;
    const double convert = bestSeconds(3, [&] {
        converted.clear();
        for (const auto &[table, rows] : old) {
            JetWriter::Rows out{table->name, {}};
            out.values.reserve(rows.size());
            for (const QVariantList &cells : rows) {
                QVariantList values;
                for (int c = 0; c < cells.size(); ++c) {
                    const JetTargets::Kind kind = table->columns[c].kind;
                    values << JetConvert::convert(cells[c], oldKind(kind), kind, JetCodePage::Page::Cp1252).value;
                }
                out.values.push_back(std::move(values));
            }
            converted.push_back(std::move(out));
        }
    });
    std::printf("conversion: %.0f rows/s (%d rows)\n", total / convert, total);

    QTemporaryDir dir;
    int run = 0;
    const double write = bestSeconds(3, [&] {
        JetWriter::write(QDir(dir.path()).filePath(QStringLiteral("new%1.mdb").arg(++run)), converted);
    });
    std::printf("writer: %.0f rows/s (%d rows in one transaction)\n", total / write, total);
    const double whole = 12 * perOpen + total * perRow + convert + write;
    std::printf("an old database of %d rows: about %.2f s (goal < 5 s)\n", total, whole);
    return 0;
}
