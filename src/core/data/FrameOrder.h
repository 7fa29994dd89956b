#pragma once

#include <QList>
#include <QString>

class RecordCursor;

// The order of a subject's frames (all chapters and sections together, in
// stored order), which is the order of the entries of its results texts.
namespace FrameOrder {

// A frame named by its four codes.
struct Frame {
    qint16 Ma_mon = 0;
    qint16 Ma_chuong_bai = 0;
    qint16 Ma_muc = 0;
    qint16 Ma_lieu = 0;

    bool operator==(const Frame &) const = default;
};

// The frames of a subject in stored order. Only the code columns are read,
// never the frame texts.
QList<Frame> SubjectFrames(RecordCursor &cursor, const QString &databaseName, qint16 subject);

// The 1-based place of a frame among the subject's frames; 0 when it is not there.
int OrdinalOf(const QList<Frame> &frames, const Frame &frame);

// The places of the frames under a node: level 1 the whole subject, 2 a chapter
// or lesson, 3 a section, 4 one frame (the codes below the level are ignored).
QList<int> OrdinalsUnder(const QList<Frame> &frames, int level, const Frame &node);

} // namespace FrameOrder
