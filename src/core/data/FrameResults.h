#pragma once

#include "FrameOrder.h"

#include <QString>

class RecordCursor;

// Takes the entries of the frames under a node (level 2 a chapter or lesson,
// 3 a section, 4 one frame) out of every results text of the subject, so that
// once those frames are deleted the later entries stand for their frames again.
// Call it before the frames' rows go, inside the delete's transaction.
void RemoveFrameResults(RecordCursor &cursor, const QString &databaseName, int level, const FrameOrder::Frame &node);
