#pragma once

#include <QList>
#include <QString>

class RecordCursor;

// A frame named by its four codes.
struct FrameCodes {
    qint16 Ma_mon = 0;
    qint16 Ma_chuong_bai = 0;
    qint16 Ma_muc = 0;
    qint16 Ma_lieu = 0;

    bool operator==(const FrameCodes &) const = default;
};

// The frames of a subject (all chapters and sections together) in stored order,
// which is the order of the entries of its results texts. Only the code columns
// are read, never the frame texts.
QList<FrameCodes> SubjectFrames(RecordCursor &cursor, const QString &databaseName, qint16 subject);

// The 1-based place of a frame among the subject's frames; 0 when it is not there.
int OrdinalOf(const QList<FrameCodes> &frames, const FrameCodes &frame);

// The places of the frames under a node: level 1 the whole subject, 2 a chapter
// or lesson, 3 a section, 4 one frame (the codes below the level are ignored).
QList<int> OrdinalsUnder(const QList<FrameCodes> &frames, int level, const FrameCodes &node);
