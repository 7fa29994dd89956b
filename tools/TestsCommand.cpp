/*
 * Both verbs share one path: parse fills Options, then the run lambda checks the database, turns
 * the subject and frame names into codes and calls runImport or runExport. The import holds the
 * folder lock while it does so; the export runs without it and catches AppError here. Exit code 3
 * means the work was done but something was left out or needs a look.
 */
#include "AppError.h"
#include "DataCopy.h"
#include "Database.h"
#include "TestBank.h"
#include "ToolCommands.h"

#include <QFile>
#include <cstdio>

// A frame's tests from a question bank (Aiken, GIFT, Moodle XML), and a frame's
// or a subject's tests out to one. The program folder is the database's folder.

namespace {

void usage()
{
    std::fputs("usage: dayhoc-tool tests import --subject NAME --frame NAME|PATH [--database FILE] FILE.txt|.gift|.xml\n"
               "       dayhoc-tool tests export --subject NAME [--frame NAME|PATH] [--database FILE] FILE.xml|FILE.gift\n"
               "       (PATH: \"Chương / Mục / Liều\", đường dẫn của liều như các danh sách ghi)\n",
               stderr);
}

struct Options {
    QString command;
    QString subject;
    QString frame;
    // Stands when --database is not given, because parse passes this value as its own fallback.
    QString database = FolderDatabase();
    QString file;
};

bool parse(const QStringList &args, Options &o)
{
    const QStringList names{QStringLiteral("--subject"), QStringLiteral("--frame"), QStringLiteral("--database")};
    const std::optional<VerbOptionsFile> read =
        VerbOptionsFileArguments(args, {{QStringLiteral("import"), names}, {QStringLiteral("export"), names}});
    if (!read)
        return false;
    o.command = read->verb;
    o.subject = read->values.value(QStringLiteral("--subject"));
    o.frame = read->values.value(QStringLiteral("--frame"));
    o.database = read->values.value(QStringLiteral("--database"), o.database);
    o.file = read->file;
    // An import needs a frame to put the tests in. An export may go without one and then covers
    // the whole subject.
    return !o.subject.isEmpty() && !o.file.isEmpty() && (o.command == QLatin1String("export") || !o.frame.isEmpty());
}

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

// Reads the bank, imports its questions into the frame and prints what became of them. The list is
// collected in out and written only after the import, so an import that throws prints no list of
// questions as if they had gone in.
int runImport(const Options &o, const QString &database, const FrameCodes &frame)
{
    QFile file(o.file);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Không mở được tệp %1").arg(o.file));
    const QuestionBank::Bank bank = QuestionBank::Read(file.readAll());
    if (!bank.error.isEmpty())
        throw AppError(ErrorNumber::BadFileName, bank.error);
    QByteArray out;
    for (qsizetype i = 0; i < bank.questions.size(); ++i) {
        const QuestionBank::Question &q = bank.questions[i];
        out += utf8(QStringLiteral("%1. %2: %3\n").arg(i + 1).arg(q.name, QuestionBank::BecomesText(q)));
    }
    const BankImport imported = ImportBankTests(database, Database::folderOf(database), frame, bank.questions);
    out += utf8(ImportReport(bank, imported) + QLatin1Char('\n'));
    const QuestionBank::BankCounts n = QuestionBank::CountsOf(bank);
    const int written = WriteOutput(out);
    // A failed write wins over the result. Otherwise a single question left out or warned about is
    // enough for 3.
    return written != 0 ? written : (n.leftOut > 0 || n.warned > 0 ? 3 : 0);
}

int runExport(const Options &o, const QString &database, qint16 subject, const std::optional<FrameCodes> &frame)
{
    const BankExport report = ExportBankFile(database, Database::folderOf(database), subject, frame, o.file);
    const int written = WriteOutput(utf8(ExportReport(report, o.file) + QLatin1Char('\n')));
    return written != 0 ? written : (report.leftOut.isEmpty() && report.missing.isEmpty() ? 0 : 3);
}

} // namespace

int RunTestsCommand(const QStringList &args)
{
    Options o;
    if (!parse(args, o)) {
        usage();
        return 2;
    }
    // Lives until the command returns, so it is there for the whole of run.
    const FontsApplication app; // rich texts are laid out, pictures read
    const QString database = Database::key(o.database);
    const auto run = [&] {
        // Checked inside the lambda, so that for an import it happens under the lock and for an
        // export within the try below.
        ExistingDatabase(o.database);
        const qint16 subject = SubjectCodeByName(database, o.subject);
        if (subject == 0)
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không có môn học %1").arg(o.subject));
        // Stays empty when no frame was named, which runExport passes on to mean every frame of
        // the subject.
        std::optional<FrameCodes> frame;
        if (!o.frame.isEmpty())
            frame = FrameByPath(database, subject, o.subject, o.frame);
        // The frame can be dereferenced here because parse turns away an import without --frame.
        if (o.command == QLatin1String("import"))
            return runImport(o, database, *frame);
        return runExport(o, database, subject, frame);
    };
    // An import writes: while the program runs on the folder it waits for it to end.
    if (o.command == QLatin1String("import"))
        return WriteHoldingFolderLock(database, run);
    try {
        return run();
    } catch (const AppError &e) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", qPrintable(e.description()));
        return 1;
    }
}
