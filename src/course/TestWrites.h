#pragma once

#include "TestQueries.h"

#include <QVariantList>

class RecordCursor;
class Store;

// The test editor's writes, each one operation: a new test after the frame's
// tests of its kind; the shown test (the cursor's current row) changed, written
// only while it still holds what was read; the shown test deleted.
void AddTest(Store &store, TestKind kind, const FrameCodes &frame, const QVariantList &row);
void ChangeTest(Store &store, RecordCursor &shown, TestKind kind, const FrameCodes &frame, const QVariantList &row);
void DeleteTest(Store &store, RecordCursor &shown, const FrameCodes &frame);
