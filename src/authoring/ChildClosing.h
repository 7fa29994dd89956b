#pragma once

#include "TestQueries.h"

#include <QString>
#include <functional>

struct FrameWrite;

// The closing question of a workspace child window (content, picture, test
// marks): "Có" writes what `values` gives into the frame's row, "Không" gives
// it up, "Huỷ" (Escape, the close box) keeps the window. True when the window
// may close: "Không", or "Có" and the write succeeded; a failed write shows
// the error box and keeps the window, so nothing the teacher made is lost.
bool ChildMayClose(const QString &question, const FrameCodes &codes, const std::function<FrameWrite()> &values);
