/*
 * Looks the workspace up by name on each call and does nothing when it is not found.
 */
#include "StudyCaptions.h"

#include "HoverCaption.h"
#include "Windows.h"

void HideWorkspaceCaptions(bool both)
{
    QWidget *workspace = Windows::find(QStringLiteral("MDISoanBai"));
    if (!workspace)
        return;
    HideHoverCaption(workspace, QStringLiteral("Label6"));
    if (both)
        HideHoverCaption(workspace, QStringLiteral("Label7"));
}
