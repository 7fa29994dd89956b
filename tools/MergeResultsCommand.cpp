#include "AppError.h"
#include "ResultsFile.h"
#include "ResultsMerge.h"
#include "ToolCommands.h"

#include <cstdio>

// The results a lab computer took come back into the teacher's file, or those a
// student studied in the subject's web package (a results file): one line per
// student taken, refusals on standard error and exit code 3.

namespace {

constexpr const char *usageLine = "usage: dayhoc-tool merge-results SOURCE.mdb TARGET.mdb --subject NAME\n"
                                  "       dayhoc-tool merge-results RESULTS.json TARGET.mdb\n";

} // namespace

int RunMergeResultsCommand(const QStringList &args)
{
    const bool resultsFile = args.size() == 2 && IsResultsFile(args[0]);
    const SourceTargetSubject files = SourceTargetSubjectArguments(args);
    if (files.subject.isEmpty() && !resultsFile) {
        std::fputs(usageLine, stderr);
        return 2;
    }
    return WriteHoldingFolderLock(resultsFile ? args[1] : files.target, [&] {
        const MergeReport report = resultsFile ? MergeResultsFile(args[0], args[1])
                                               : MergeResults(files.source, files.target, files.subject);
        for (const QString &line : report.merged)
            std::printf("%s\n", line.toUtf8().constData());
        for (const QString &line : report.refused)
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::printf("%lld taken, %d unchanged, %lld refused.\n", qint64(report.merged.size()), report.unchanged,
                    qint64(report.refused.size()));
        return report.refused.isEmpty() ? 0 : 3;
    });
}
