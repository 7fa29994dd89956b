#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QVariantList>

#include <functional>

// What the kill writer's recorders (browser_kill_writer --record) study and how
// what they stored is judged: shared by the tests that kill them and the ones
// that kill the server under them.

// The course the recorders study: two subjects, the first one's frames in two
// chapters, written through `exec` (SQL, bound values). Gives each subject's
// number of frames.
QMap<qint16, int> PlantRecorderCourse(const std::function<void(const QString &, const QVariantList &)> &exec);

// What is wrong with a stored results text, "" when it is whole and holds every
// confirmed recording (by ordinal). The recorder's entry at ordinal k has the
// coefficient 1 + k % 2 and the score k. `attempts` gets the sum of its attempts.
QString FaultOfRecorderText(const QString &text, int frames, const QHash<int, int> &confirmed, qint64 *attempts);

// A recorder's log: its confirmed recordings by subject and ordinal ("R SUBJECT
// ORDINAL" lines). Gives their number, -1 when a line is not a recorder's.
qint64 ReadRecorderLog(const QString &path, QHash<qint16, QHash<int, int>> &confirmed);
