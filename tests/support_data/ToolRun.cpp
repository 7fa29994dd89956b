/*
 * Starts the tool, feeds it all its input, then waits for its end before decoding both streams.
 */
#include "ToolRun.h"

#include <QProcess>

ToolRun RunTool(const QStringList &args, const QByteArray &input)
{
    QProcess tool;
    tool.start(QStringLiteral(DAYHOC_TOOL), args);
    tool.write(input);
    // Gives the tool end-of-file; one reading stdin to its end would otherwise hang until the
    // timeout.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000))
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}
