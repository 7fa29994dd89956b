// peak_of FD PROGRAM [ARGS...]: runs the program and writes its peak memory in
// KB to the descriptor FD, then exits as it did (128 when a signal ended it).
//
// The kernel's peak of a process counts the image it was forked from, so a
// bench that forks the program itself measures at least its own size. This
// small process forks it instead, and holds almost nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 127;
    const int out = std::atoi(argv[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        close(out);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0)
        return 127;
    const std::string peak = std::to_string(usage.ru_maxrss);
    if (write(out, peak.data(), peak.size()) < 0)
        return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
