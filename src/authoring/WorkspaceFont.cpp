/*
 * Hides the hover caption, then passes the focused rich-text box to ChangeFont.
 */
#include "MDISoanBai.h"

#include "FontCommand.h"

#include <QFrame>
#include "HoverCaption.h"

void MDISoanBai::SSC_Open5_Click()
{
    HideHoverCaption(Picture1, QStringLiteral("Label7"));
    ChangeFont(FocusedRichTextBox(m_area), this);
}
