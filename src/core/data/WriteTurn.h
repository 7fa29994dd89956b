#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// The turn of a write on a database file. The file's own write lock is taken
// by whoever asks at the moment it comes free, and a program that asked early
// sleeps longer and longer between its tries, so in a room where forty
// computers record on one file one of them can wait out its whole busy timeout
// while the others go through. Every write of this program first waits for its
// turn on one byte of the file, far from the bytes the engine locks: the
// waiters of every program on every computer are woken as the turn comes free,
// none sleeps through it, and the file's lock is then almost always free.
//
// The turn is held by the open file, not by the process, so it goes with a
// program that dies; it is given back when the write is committed or undone.
namespace WriteTurn {

// The byte of the file every writer locks for its turn (an open file's lock,
// F_OFD_SETLK). The engine locks the bytes from 1 GiB on (pending, reserved,
// shared); this one is well past them, so the two never meet.
constexpr qint64 turnByte = 0x50000000;

// How long a write waits for its turn before it fails with DatabaseLocked
// (a turn comes round in a few milliseconds per writer ahead of it).
void setTimeoutMs(int ms);
int timeoutMs();

// Told true once a write has waited a second for its turn, again now and then
// while it still waits (so a window can paint "đang chờ"), and false when the
// wait ends, taken or not. Called on the waiting thread.
void setWaitNotice(std::function<void(bool waiting)> notice);
// Tells that notice (when one is set) from a wait of another kind that holds
// a write back, in the same words.
void tellWaiting(bool waiting);

// The turn on a database file for as long as the object lives. Throws AppError
// (DatabaseLocked) when the turn does not come within timeoutMs(). A file that
// cannot be opened for writing has no turn to wait for: its write fails at the
// engine's own lock as before.
class Held {
public:
    explicit Held(const QString &absolutePath);
    ~Held();
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

private:
    int m_fd = -1;
};

// Gives up the file's handle for turns: after its connection has been closed
// (never while the engine may hold a lock on the file through this process,
// since closing any handle of a file drops the process's locks on it).
void forget(const QString &absolutePath);

} // namespace WriteTurn
