/*
 * Writes the results of one class in one subject to a spreadsheet or a PDF, or the class's frame
 * statistics to a spreadsheet. parse fills Options from the arguments; RunGradesCommand then
 * checks the file's suffix, finds the subject and the class in the register, and puts the
 * register's spelling in place of what was typed before any results are read. For an export the
 * results become a grid, from which either kind of file is made. Unusable arguments give exit
 * status 2, and an AppError gives 1.
 */
#include "AppError.h"
#include "ClassFrameStatistics.h"
#include "Database.h"
#include "FrameOrder.h"
#include "GradeBands.h"
#include "GradeExport.h"
#include "GradeTableQueries.h"
#include "RecordCursor.h"
#include "ReportAverages.h"
#include "ReportRenderer.h"
#include "ServerFiles.h"
#include "ToolCommands.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

void usage()
{
    std::fputs("usage: dayhoc-tool grades export --subject NAME --class NAME [--frames N] [--paper A4|A3]\n"
               "                                [--database FILE] FILE.xlsx|FILE.csv|FILE.pdf\n"
               "       dayhoc-tool grades stats --subject NAME --class NAME [--database FILE] FILE.xlsx|FILE.csv\n"
               "  stats      the frame statistics of the class: results, means, pass shares, attempts, stops\n"
               "  --frames   the subject's frames, final test included (default: the longest results text);\n"
               "             at most the subject's number of frames, and 32767\n"
               "  --paper    the report definition of a PDF, BangA4.rpt or BangA3.rpt beside the database\n",
               stderr);
}

// The frame count is a 16-bit integer in the register's report table.
constexpr int MostFrames = 32767;

// The defaults here stand for options not given. Whether a subject and a class were given is kept
// beside their texts, so an empty name passes parse and is looked up like any other.
struct Options {
    bool statistics = false;
    QString subject;
    QString className;
    QString database = FolderDatabase();
    QString paper = QStringLiteral("A4");
    // Zero means that --frames was not given; the count is then taken from the results.
    int frames = 0;
    QString file;
    bool haveSubject = false;
    bool haveClass = false;
};

bool parse(const QStringList &args, Options &o)
{
    // The options of stats are the base to which export adds its two, so --paper and --frames are
    // listed for export alone.
    const QStringList stats{QStringLiteral("--subject"), QStringLiteral("--class"), QStringLiteral("--database")};
    const std::optional<VerbOptionsFile> read = VerbOptionsFileArguments(
        args, {{QStringLiteral("export"), stats + QStringList{QStringLiteral("--paper"), QStringLiteral("--frames")}},
               {QStringLiteral("stats"), stats}});
    if (!read)
        return false;
    const QHash<QString, QString> &values = read->values;
    o.statistics = read->verb == QLatin1String("stats");
    o.file = read->file;
    o.haveSubject = values.contains(QStringLiteral("--subject"));
    o.subject = values.value(QStringLiteral("--subject"));
    o.haveClass = values.contains(QStringLiteral("--class"));
    o.className = values.value(QStringLiteral("--class"));
    o.database = values.value(QStringLiteral("--database"), o.database);
    // Upper case first, so "a3" is accepted. Without the option the default A4 passes the test
    // below, for stats as well.
    o.paper = values.value(QStringLiteral("--paper"), o.paper).toUpper();
    if (o.paper != QLatin1String("A4") && o.paper != QLatin1String("A3"))
        return false;
    if (values.contains(QStringLiteral("--frames"))) {
        bool ok = false;
        o.frames = values.value(QStringLiteral("--frames")).toInt(&ok);
        // Text such as "12x" clears ok. A count of 32768 fits an int but not the 16-bit column, so
        // it is refused here.
        if (!ok || !FrameCountAccepted(o.frames) || o.frames > MostFrames)
            return false;
    }
    return o.haveSubject && o.haveClass && !o.file.isEmpty();
}

} // namespace

int RunGradesCommand(const QStringList &args)
{
    Options o;
    if (!parse(args, o)) {
        usage();
        return 2;
    }
    const QString suffix = QFileInfo(o.file).suffix().toLower();
    // Statistics have no PDF form, so "stats" with a .pdf file gets the usage text. The suffix was
    // put in lower case, so "X.CSV" is as good as "x.csv". All this is settled before the database
    // is opened.
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv")
        && (suffix != QLatin1String("pdf") || o.statistics)) {
        usage();
        return 2;
    }
    // A named object outside the try block lives until the function returns, and so outlasts the
    // drawing of the PDF.
    const FontsApplication app; // a PDF report is laid out
    try {
        const QString database = ExistingDatabase(o.database);
        const QString folder = Database::folderOf(database);

        RecordCursor cursor;
        const std::optional<NamedSubject> named = SubjectNamed(cursor, database, o.subject);
        if (!named)
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không có môn học này !"));
        // The tables are headed by the subject as the register names it.
        const std::optional<qint16> subject = named->code;
        // From here on the typed name is gone: the code serves the queries and the register's name
        // the headings.
        o.subject = named->name;
        // "10a1" is the register's 10A1; a class it does not have would give a
        // table of zeros that looks like a class that never started.
        const std::optional<QString> className = ClassNamed(cursor, database, o.className);
        if (!className)
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không có lớp %1 !").arg(o.className));
        // This name goes into the queries as well as the headings, so it must be replaced before
        // either branch reads results.
        o.className = *className;
        if (o.statistics) {
            const FrameStatistics statistics = ClassFrameStatistics(cursor, database, *subject, o.className);
            WriteSpreadsheet(o.file, FrameStatisticsTable(statistics), o.subject, o.className);
            return WriteOutput(
                QStringLiteral("wrote %1: %2 frames\n").arg(o.file).arg(statistics.frames.size()).toUtf8());
        }
        // The work grows with the count: no more frames than the subject has
        // (a subject without frames left keeps the 16-bit bound alone).
        const int subjectFrames = int(FrameOrder::SubjectFrames(cursor, database, *subject).size());
        // With 12 frames, --frames 12 passes and 13 ends with status 2, as a wrong option does,
        // although it takes the database to notice it. A count of zero, the option not given,
        // always passes.
        if (subjectFrames > 0 && o.frames > subjectFrames) {
            std::fprintf(stderr, "dayhoc-tool: --frames %d: the subject has %d frames\n", o.frames, subjectFrames);
            return 2;
        }
        const GradeGrid grid = BuildGradeGrid(ClassResults(cursor, database, *subject, o.className));
        // The class can be in the register and still have no students. Stopping here comes before
        // any writing, so a file already at the target path is not replaced by an empty table.
        if (grid.rows.empty())
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không có học sinh nào !"));
        // If the longest results text has 7 entries, 7 frames are used unless --frames asks for
        // another number.
        const int frames = o.frames > 0 ? o.frames : grid.entryCount;
        // This is a warning and the file is still written: with 12 frames, one student who has 7
        // results is enough to bring it up. It goes to standard error, apart from the closing
        // "wrote" line.
        if (!EveryRowHasFrameCount(grid, frames))
            std::fprintf(stderr, "dayhoc-tool: not every student has exactly %d results; check --frames\n", frames);
        // Read from the database's folder, and used alike by the PDF and the spreadsheet.
        const GradeBands bands = InstalledGradeBands(folder);

        if (suffix == QLatin1String("pdf")) {
            // A class of thousands is thousands of pages: each page's rows are
            // made from the grid as the page is drawn.
            const QString definition = ServerFiles::localPath(database, ReportFileName(o.paper == QLatin1String("A4") ? 1 : 2));
            WriteReportPdf(o.file, LoadReportDefinition(definition), ClassReportData(grid, frames, o.subject, o.className, bands));
        } else {
            // Here all rows are computed before the file is written, unlike in the PDF branch. The
            // paper size plays no part.
            WriteSpreadsheet(o.file, GradeExportTable(grid, ComputeReportRows(grid, frames, o.subject, o.className), bands),
                             o.subject, o.className);
        }
        // The counts are made into strings because this form of arg takes strings only. It fills
        // all three places in one pass, so a percent sign in the file name is not read as a place
        // marker.
        return WriteOutput(QStringLiteral("wrote %1: %2 students, %3 frames\n")
                               .arg(o.file, QString::number(grid.rows.size()), QString::number(frames))
                               .toUtf8());
    } catch (const AppError &e) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
        return 1;
    }
}
