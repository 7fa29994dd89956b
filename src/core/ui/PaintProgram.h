#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The paint program in which authors draw their pictures. It is started without
// waiting for it; nothing is read back: the author saves a .bmp file and then
// picks it in a file list.
namespace PaintProgram {

// Starts a program with its arguments, detached; false when it did not start.
using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;

// Where the painters are looked for: the names in order of preference and the
// folders to search (an empty list means the system's program search path).
struct Environment {
    QStringList programs = {QStringLiteral("Pbrush.exe"), QStringLiteral("kolourpaint"), QStringLiteral("pinta"),
                            QStringLiteral("mtpaint"), QStringLiteral("gimp")};
    QStringList searchPath;
    Starter start;
};

// The full path of the first program of the list found on the search path, or "".
QString FindPaintProgram(const QStringList &programs, const QStringList &searchPath);

// Starts the first painter found. Throws AppError when none is installed or it
// failed to start.
void StartPaintProgram();

// Replaces where painters are looked for and how they are started (tests);
// a default Environment restores the system's.
void setEnvironment(Environment environment);

} // namespace PaintProgram
