// Stands in for `dayhoc-tool import-mdb` in the conversion's tests, doing what
// the reader of old files does on a damaged file: DAYHOC_STANDIN says what.
//   loop     warnings on the error stream and memory taken, for ever
//   spin     warnings on the error stream, for ever, little memory
//   hang     a few warnings, then nothing more, for ever
//   crash    a few warnings, then a crash
//   refuse   two values refused (exit 3), nothing written
//   fail     the tool's own error (exit 1)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <unistd.h>
#include <vector>

int main(int argc, char **)
{
    const char *mode = std::getenv("DAYHOC_STANDIN");
    if (!mode || argc < 4)
        return 2;
    const char *warning = "Warning: attempting to read beyond EOF\n";
    if (!std::strcmp(mode, "loop") || !std::strcmp(mode, "spin")) {
        std::vector<char *> taken;
        for (;;) {
            for (int i = 0; i < 1000; ++i)
                std::fputs(warning, stderr);
            if (!std::strcmp(mode, "loop")) {
                char *block = static_cast<char *>(std::malloc(8 << 20));
                if (!block)
                    std::abort(); // as glib's allocator does when memory runs out
                std::memset(block, 1, 8 << 20);
                taken.push_back(block);
            }
        }
    }
    if (!std::strcmp(mode, "hang")) {
        for (int i = 0; i < 10; ++i)
            std::fputs(warning, stderr);
        std::fflush(stderr);
        for (;;)
            pause();
    }
    if (!std::strcmp(mode, "crash")) {
        for (int i = 0; i < 10; ++i)
            std::fputs(warning, stderr);
        std::fflush(stderr);
        std::raise(SIGSEGV);
    }
    if (!std::strcmp(mode, "refuse")) {
        std::puts("bảng Hoc_sinh, dòng 3, cột Ten_hoc_sinh");
        std::puts("bảng Mon, dòng 1, cột Muc_dich");
        return 3;
    }
    if (!std::strcmp(mode, "fail")) {
        std::fputs("dayhoc-tool: Không đọc được tệp cũ\n", stderr);
        return 1;
    }
    return 2;
}
