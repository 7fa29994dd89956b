#include "Frm_ShowMucDich.h"

#include "RichTextBox.h"

#include <QEvent>
#include "Twips.h"

Frm_ShowMucDich::Frm_ShowMucDich(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      RTB_MucDich(new RichTextBox(this))
{
    setObjectName(QStringLiteral("Frm_ShowMucDich"));
    setWindowTitle(QStringLiteral("Mục đích"));
    setFixedSize(Twips::size(5895, 4140));
    RTB_MucDich->setObjectName(QStringLiteral("RTB_MucDich"));
    RTB_MucDich->placeTwips(120, 105, 5625, 3915);
    RTB_MucDich->setAccessibleName(windowTitle());
}

void Frm_ShowMucDich::changeEvent(QEvent *event)
{
    // The purpose box is named by the caption its caller gives the window.
    if (event->type() == QEvent::WindowTitleChange)
        RTB_MucDich->setAccessibleName(windowTitle());
    QWidget::changeEvent(event);
}
