#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QStringList>
#include <cstdlib>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// One run of a program as a whole process: its time, its own peak memory from
// the kernel and its exit code.
struct Measure {
    double seconds = 0;
    long peakKb = 0;
    int exitCode = 0;
};

// Runs the program with its output thrown away, with the environment's
// variables set as given on top of the bench's own. It is forked by peak_of,
// so that its peak is its own and not the bench's size when it was forked.
inline Measure runTool(const QString &program, const QStringList &args,
                       const std::vector<std::pair<const char *, const char *>> &environment = {})
{
    int peak[2];
    if (pipe(peak) != 0)
        std::abort();
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        close(peak[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        for (const auto &[name, value] : environment)
            setenv(name, value, 1);
        QList<QByteArray> words{QByteArray(DAYHOC_PEAK_OF), QByteArray::number(peak[1]), QFile::encodeName(program)};
        for (const QString &a : args)
            words << QFile::encodeName(a);
        std::vector<char *> argv;
        for (QByteArray &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(peak[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = clock.nsecsElapsed() / 1e9;
    QByteArray kb;
    char buffer[64];
    for (ssize_t n; (n = read(peak[0], buffer, sizeof buffer)) > 0;)
        kb.append(buffer, n);
    close(peak[0]);
    return {seconds, kb.toLong(), WIFEXITED(status) ? WEXITSTATUS(status) : 128};
}
