#pragma once

#include "FrameOrder.h"
#include "ResultsText.h"

#include <QString>

class Store;

// Records a finished run of a frame for a student: the results text of the
// student's Diem_mon_hoc row for the frame's subject gets the entry at the
// frame's place (first result, next frame or retake); a result out of order
// changes nothing. The frame's place and the stored text are read under the
// operation's lock on the student's results of the subject, which keeps out
// every other write of them and every change of the subject's frames, so a
// result recorded meanwhile by another program is never written over. Other
// students' results are recorded meanwhile. Throws AppError when the frame is not among its subject's
// frames or the database fails; nothing is written then.
ResultsText::Verdict WriteFrameResult(Store &store, qint32 student, const FrameOrder::Frame &frame,
                                      float coefficient, qint16 score);
