// Apart from the other helpers of ToolOutput.cpp, which need the database and
// window libraries: the small dayhoc-tool links only this.
#include "ToolCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int WriteOutput(const QByteArray &output)
{
    const size_t written = std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
    // The output is only known to be written once it has left the buffer.
    if (written != size_t(output.size()) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "dayhoc-tool: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
