#include "AppError.h"
#include "ToolCommands.h"
#include "WebExport.h"

#include <cstdio>
#include <optional>

// A subject as a web package: one zip that a student opens by double-clicking
// its index.html, or that an LMS plays as SCORM 1.2 or 2004 4th Edition.
// Pictures a row names but the database's folder lacks, frames no student can
// pass (the course check's lines) and results that can outgrow what the LMS
// keeps are listed on standard error (exit code 3); a subject without frames
// is not exported (exit code 1).

namespace {

constexpr const char *usageLine = "usage: dayhoc-tool export-web --subject NAME [--database FILE] [--scorm 1.2|2004] OUT.zip\n";

} // namespace

int RunExportWebCommand(const QStringList &args)
{
    QString subject, database = FolderDatabase(), out;
    std::optional<ScormVersion> version = ScormVersion::Scorm12;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--subject") && i + 1 < args.size())
            subject = args[++i];
        else if (args[i] == QLatin1String("--scorm") && i + 1 < args.size())
            version = ScormVersionNamed(args[++i]);
        else if (args[i] == QLatin1String("--database") && i + 1 < args.size())
            database = args[++i];
        else if (out.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            out = args[i];
        else
            out.clear(), subject.clear(), i = int(args.size());
    }
    if (subject.isEmpty() || out.isEmpty() || !version) {
        std::fputs(usageLine, stderr);
        return 2;
    }
    try {
        const WebExportReport report = ExportWebPackage(database, subject, out, *version);
        for (const QString &name : report.missingPictures)
            std::fprintf(stderr, "Thiếu hình %s trong thư mục của cơ sở dữ liệu.\n", name.toUtf8().constData());
        std::printf("%s: %d frames, %d tests, %d pictures.\n", out.toUtf8().constData(), report.frames, report.tests,
                    report.pictures);
        if (!report.passlessFrames.isEmpty()) {
            std::fputs("Không học sinh nào học hết được môn này: kết quả lấy theo thứ tự liều, và các liều sau không qua được.\n",
                       stderr);
            for (const QString &line : report.passlessFrames)
                std::fprintf(stderr, "  %s\n", line.toUtf8().constData());
        }
        if (!report.resultsTooLong.isEmpty())
            std::fprintf(stderr, "%s\n", report.resultsTooLong.toUtf8().constData());
        return report.missingPictures.isEmpty() && report.passlessFrames.isEmpty() && report.resultsTooLong.isEmpty() ? 0 : 3;
    } catch (const AppError &error) {
        std::fprintf(stderr, "dayhoc-tool: %s\n", error.description().toUtf8().constData());
        return 1;
    }
}
