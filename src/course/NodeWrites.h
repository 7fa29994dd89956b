#pragma once

#include "FrameOrder.h"
#include "Query.h"

#include <QString>
#include <functional>

class RecordCursor;
class Store;
class Writes;

// What the node editor holds for the node when it is confirmed. Empty texts are
// written as Null; the name comes in its stored form (PlainText::nameForm).
struct NodeValues {
    QString name;
    QString diagramPath;
    QString iconPath;
    QString purpose;
    QString password; // as typed; only subjects have one
    bool theory = true;
};

// The rows of a table that new codes are made from (see NextCode): every row of
// Mon, Chuong_bai and Muc; for frames, those of one section (Ma_muc 0 in a
// practice subject, whose lessons hold their frames directly).
Query NewSubjectSource();
Query NewChapterSource();
Query NewSectionSource();
Query NewFrameSource(qint16 Ma_mon, qint16 Ma_chuong_bai, qint16 Ma_muc, bool theorySubject);

// Add one row through a cursor bound to its table. The subject's password is
// stored in its hash form (Null when blank).
void WriteNewSubject(RecordCursor &cursor, qint16 Ma_mon, const NodeValues &values);
void WriteNewChapter(RecordCursor &cursor, qint16 Ma_mon, qint16 Ma_chuong_bai, const NodeValues &values);
void WriteNewSection(RecordCursor &cursor, qint16 Ma_mon, qint16 Ma_chuong_bai, qint16 Ma_muc,
                     const NodeValues &values);

// Rewrite the row on which the cursor stands. A subject keeps its password
// unless a new one is typed; its kind (theory or practice) never changes.
void WriteSubjectEdit(RecordCursor &cursor, const NodeValues &values);
void WriteChapterEdit(RecordCursor &cursor, const NodeValues &values);
void WriteSectionEdit(RecordCursor &cursor, const NodeValues &values);

// The operations that make a new subject, chapter or section: the new code is
// taken and the row written under one write lock, so that no other writer can
// take the same code in between. A subject never gets a code that results or
// requests of a deleted subject still carry. Return the new code.
qint16 CreateSubject(Store &store, const NodeValues &values);
qint16 CreateChapter(Store &store, qint16 Ma_mon, const NodeValues &values);
qint16 CreateSection(Store &store, qint16 Ma_mon, qint16 Ma_chuong_bai, const NodeValues &values);

// The next free subject code: one more than the last subject's, skipping codes
// still carried by results or requests. Inside an operation only.
qint16 NextSubjectCode(Writes &w);

// The node editor's save of an existing subject, chapter or section (level 1
// to 3, with its codes): `write` changes the row the main window shows, in one
// operation, so that the row is written only while it still holds what was read.
void EditNode(Store &store, int level, const FrameOrder::Frame &codes, const std::function<void()> &write);
