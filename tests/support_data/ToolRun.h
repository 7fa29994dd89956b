#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// dayhoc-tool run as a script runs it: its exit code and both streams.
struct ToolRun {
    int code = -1; // -1: it did not end within two minutes
    QString out;
    QString err;
};

ToolRun RunTool(const QStringList &args, const QByteArray &input = {});
