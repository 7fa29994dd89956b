#include "WriteTurn.h"

#include "AppError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

int g_timeoutMs = 60000;

std::function<void(bool)> &waitNotice()
{
    static std::function<void(bool)> notice;
    return notice;
}

// One handle per file for the whole run: the turn is a lock of the open file,
// and a handle of the file must not be closed while the engine may hold a lock
// through the process (see forget()).
QHash<QString, int> &handles()
{
    static QHash<QString, int> byPath;
    return byPath;
}

int handleOf(const QString &path)
{
    auto &all = handles();
    if (const auto it = all.constFind(path); it != all.cend())
        return *it;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        all.insert(path, fd);
    return fd;
}

struct flock turnRange(short type)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(WriteTurn::turnByte);
    range.l_len = 1;
    return range;
}

void interrupted(int) {}

// The signal that ends a waiting thread's wait: its handler does nothing and
// restarts nothing, so the wait returns EINTR.
int wakeSignal()
{
    static const int signal = [] {
        const int number = SIGRTMIN + 4;
        struct sigaction action = {};
        action.sa_handler = interrupted;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(number, &action, nullptr);
        return number;
    }();
    return signal;
}

[[noreturn]] void timedOut()
{
    throw AppError(ErrorNumber::DatabaseLocked,
                   QStringLiteral("Cơ sở dữ liệu đang bị chương trình khác khoá; hãy thử lại sau"));
}

// Waits in the file's queue of writers on a thread of its own, so that the
// waiting one can be told of the wait and the wait can end at its time limit
// without leaving its place in the queue before then. Returns 0 when the turn
// is taken, else the error of the wait (EINTR at the time limit).
int waitInQueue(int fd)
{
    wakeSignal();
    std::mutex mutex;
    std::condition_variable done;
    int result = -1; // -1 while waiting
    std::thread waiter([&] {
        struct flock range = turnRange(F_WRLCK);
        const int r = ::fcntl(fd, F_OFD_SETLKW, &range) == 0 ? 0 : errno;
        {
            std::lock_guard<std::mutex> guard(mutex);
            result = r;
        }
        done.notify_one();
    });
    QElapsedTimer clock;
    clock.start();
    bool told = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (result == -1) {
            const qint64 waited = clock.elapsed();
            if (waited >= g_timeoutMs) {
                // Sent again until it lands: the first may come before the wait began.
                pthread_kill(waiter.native_handle(), wakeSignal());
                done.wait_for(lock, std::chrono::milliseconds(10));
                continue;
            }
            const qint64 next = told ? 100 : 1000 - waited;
            done.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(1, std::min<qint64>(next, g_timeoutMs - waited))));
            if (result == -1 && clock.elapsed() >= 1000 && waitNotice()) {
                told = true;
                lock.unlock();
                waitNotice()(true);
                lock.lock();
            }
        }
    }
    waiter.join();
    if (told)
        waitNotice()(false);
    return result;
}

} // namespace

namespace WriteTurn {

void setTimeoutMs(int ms)
{
    g_timeoutMs = ms;
}

int timeoutMs()
{
    return g_timeoutMs;
}

void setWaitNotice(std::function<void(bool)> notice)
{
    waitNotice() = std::move(notice);
}

void tellWaiting(bool waiting)
{
    if (waitNotice())
        waitNotice()(waiting);
}

Held::Held(const QString &absolutePath)
{
    const int fd = handleOf(absolutePath);
    if (fd < 0)
        return;
    struct flock range = turnRange(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) {
        m_fd = fd;
        return;
    }
    // A file system without such locks: the engine's own lock decides, as it
    // always did there.
    if (errno != EAGAIN && errno != EACCES)
        return;
    const int result = waitInQueue(fd);
    if (result == 0) {
        m_fd = fd;
        return;
    }
    if (result == EINTR)
        timedOut();
}

Held::~Held()
{
    if (m_fd < 0)
        return;
    struct flock range = turnRange(F_UNLCK);
    ::fcntl(m_fd, F_OFD_SETLK, &range);
}

void forget(const QString &absolutePath)
{
    auto &all = handles();
    const auto it = all.find(absolutePath);
    if (it == all.end())
        return;
    ::close(*it);
    all.erase(it);
}

} // namespace WriteTurn
