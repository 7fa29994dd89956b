/*
 * Turns the answer to a closing question into whether the window may go, writing the frame's row
 * in between on Yes.
 */
#include "ChildClosing.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "FrameRow.h"
#include "Messages.h"
#include "Store.h"

bool ChildMayClose(const QString &question, const FrameCodes &codes, const std::function<FrameWrite()> &values)
{
    const Messages::Answer answer =
        Messages::choose(question, QStringLiteral("Thông báo"), Messages::Icon::Exclamation);
    if (answer == Messages::Answer::Cancel)
        return false;
    if (answer == Messages::Answer::No)
        return true;
    // Set after the write returns, so a trapped error leaves it false.
    bool written = false;
    Trap([&] {
        WriteFrameRow(Store::of(AppState.DatabaseName), codes, values());
        written = true;
    });
    return written;
}
