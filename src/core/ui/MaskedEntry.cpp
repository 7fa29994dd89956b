/*
 * Gives an entry box its own proxy style, which answers two password hints and leaves the rest to
 * the normal style.
 */
#include "MaskedEntry.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

class XMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 'X';
        // No delay: a typed character is masked at once.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void MaskEntryWithX(QLineEdit *edit)
{
    auto *style = new XMaskStyle;
    // setStyle() does not take ownership, so the box is made the parent and frees the style.
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}
