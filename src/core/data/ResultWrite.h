#pragma once

#include "FrameOrder.h"
#include "ResultsText.h"

#include <QString>

class RecordCursor;

// Records a finished run of a frame for a student: the results text of the
// student's Diem_mon_hoc row for the frame's subject gets the entry at the
// frame's place (first result, next frame or retake); a result out of order
// changes nothing. Reading the text, changing it and writing it back are one
// transaction. Throws AppError when the frame is not among its subject's frames
// or the database fails; nothing is written then.
ResultsText::Verdict WriteFrameResult(RecordCursor &frames, RecordCursor &results, const QString &databaseName,
                                      qint32 student, const FrameOrder::Frame &frame, float coefficient,
                                      qint16 score);
