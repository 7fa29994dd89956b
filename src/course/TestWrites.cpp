/*
 * Adds, changes and deletes tests, each as one named Store::run operation locked on the frame's
 * subject. In each, the row is written first and the frame's four codes are then passed to w.node.
 */
#include "TestWrites.h"

#include "RecordCursor.h"
#include "Store.h"
#include "TestRecordRules.h"

namespace {

FrameOrder::Frame frameOf(const FrameCodes &c)
{
    return {c.Ma_mon, c.Ma_chuong_bai, c.Ma_muc, c.Ma_lieu};
}

} // namespace

void AddTest(Store &store, TestKind kind, const FrameCodes &frame, const QVariantList &row)
{
    store.run(QStringLiteral("test.add"), [&](Writes &w) {
        RecordCursor &tests = w.cursor(FrameTestsQuery(kind, frame));
        tests.addNew();
        WriteTestRow(tests, kind, row);
        tests.update();
        w.node(4, frameOf(frame));
    }, WriteLock::ofSubject(frame.Ma_mon));
}

void ChangeTest(Store &store, RecordCursor &shown, TestKind kind, const FrameCodes &frame, const QVariantList &row)
{
    store.run(QStringLiteral("test.change"), [&](Writes &w) {
        // The row comes from the cursor, while the lock and the node come from `frame`, so the
        // caller must pass the frame that the shown test belongs to.
        shown.edit();
        WriteTestRow(shown, kind, row);
        shown.update();
        w.node(4, frameOf(frame));
    }, WriteLock::ofSubject(frame.Ma_mon));
}

void DeleteTest(Store &store, RecordCursor &shown, const FrameCodes &frame)
{
    store.run(QStringLiteral("test.delete"), [&](Writes &w) {
        shown.deleteRow();
        w.node(4, frameOf(frame));
    }, WriteLock::ofSubject(frame.Ma_mon));
}
