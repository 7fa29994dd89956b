#pragma once

#include <QString>

// What PostgreSQL and Qt's driver say about a failure is for whoever looks after
// the room, not for the teacher's error box: it goes, with the time and the
// server, into "dayhoc-may-chu.log" in the program folder (the current folder of
// the program and of the tools), while the box says in Vietnamese what it means.
namespace ServerLog {

QString fileName();

// Appends one line. A log that cannot be written is no reason to fail the
// action whose failure it records, so nothing is thrown.
void write(const QString &server, const QString &text);

} // namespace ServerLog

// The Vietnamese reason libpq's words give for a connection refused or not made
// (a refused login, a missing database, a full server, no answer).
namespace ServerReason {
QString ofConnectFailure(const QString &libpqText);
// The quoted name in a server's message (relation "x" does not exist -> x).
QString quotedName(const QString &serverText);
} // namespace ServerReason
