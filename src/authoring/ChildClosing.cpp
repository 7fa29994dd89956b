#include "ChildClosing.h"

#include "ErrorTrap.h"
#include "FrameRow.h"
#include "MDISoanBai.h"
#include "Messages.h"
#include "Windows.h"

bool ChildMayClose(const QString &question, const FrameCodes &codes, const std::function<FrameWrite()> &values)
{
    const Messages::Answer answer =
        Messages::choose(question, QStringLiteral("Thông báo"), Messages::Icon::Exclamation);
    if (answer == Messages::Answer::Cancel)
        return false;
    if (answer == Messages::Answer::No)
        return true;
    bool written = false;
    Trap([&] {
        const FrameWrite row = values();
        MDISoanBai *workspace = Windows::find<MDISoanBai>();
        RecordCursor own;
        WriteFrameRow(workspace ? workspace->Data : own, codes, row);
        written = true;
    });
    return written;
}
