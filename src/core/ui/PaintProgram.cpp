/*
 * Picks the first installed painter by name and launches it detached. StartPaintProgram reads the
 * shared environment afresh at each call, so one replaced through setEnvironment counts from the
 * next start on.
 */
#include "PaintProgram.h"

#include "AppError.h"

#include <QProcess>
#include <QStandardPaths>

namespace PaintProgram {

namespace {

Environment &environment()
{
    static Environment e;
    return e;
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace

QString FindPaintProgram(const QStringList &programs, const QStringList &searchPath)
{
    // The order of the names decides, not that of the folders: kolourpaint in the last folder wins
    // over gimp in the first.
    for (const QString &name : programs) {
        const QString path = QStandardPaths::findExecutable(name, searchPath);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void StartPaintProgram()
{
    const Environment &e = environment();
    const QString program = FindPaintProgram(e.programs, e.searchPath);
    if (program.isEmpty())
        throw AppError(ErrorNumber::ProgramNotFound,
                       QStringLiteral("Không tìm thấy chương trình vẽ hình (%1)").arg(e.programs.join(QStringLiteral(", "))));
    // An empty starter stands for the real detached start; false from either one becomes the
    // AppError below.
    const Starter start = e.start ? e.start : Starter(&startDetached);
    if (!start(program, {}))
        throw AppError(ErrorNumber::ProgramNotFound, QStringLiteral("Không chạy được chương trình vẽ hình %1").arg(program));
}

void setEnvironment(Environment e)
{
    environment() = std::move(e);
}

} // namespace PaintProgram
