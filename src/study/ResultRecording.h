#pragma once

class RecordCursor;

// The 1-based place of the current frame (AppState's four codes) among the
// frames of the current subject. When the frame is not there the error box is
// shown and the place is 0.
int FrameOrdinal(RecordCursor &Data1);

// Records the finished run (AppState.RunScore, AppState.TestCoefficient) for
// the signed-in student in Diem_mon_hoc: first result, next frame, or retake;
// a result out of order is refused with its message. Reading the stored text,
// changing it and writing it back are one operation on the Store. Errors show the error box.
void RecordResult();
