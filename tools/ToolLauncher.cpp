// dayhoc-tool itself: the tcvn3 and rtf commands run here, in a program that
// loads only what reading text needs, so that converting a file starts at once
// (the whole process is measured against iconv and unrtf). Every other command
// needs the database libraries: dayhoc-tool-full, beside this program, takes
// its place.
#include "ToolCommands.h"

#include <QStringList>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const bool tcvn3 = argc >= 2 && std::strcmp(argv[1], "tcvn3") == 0;
    if (tcvn3 || (argc >= 2 && std::strcmp(argv[1], "rtf") == 0)) {
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return tcvn3 ? RunTcvn3Command(args) : RunRtfCommand(args);
    }
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::fprintf(stderr, "dayhoc-tool: cannot find its own folder: %s\n", std::strerror(errno));
        return 1;
    }
    self[n] = '\0';
    std::string full(self);
    full.erase(full.rfind('/') + 1);
    full += "dayhoc-tool-full";
    argv[0] = full.data();
    execv(full.c_str(), argv);
    std::fprintf(stderr, "dayhoc-tool: cannot start %s: %s\n", full.c_str(), std::strerror(errno));
    return 1;
}
