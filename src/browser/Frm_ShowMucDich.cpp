/*
 * Sets up a locked rich text box in a window of fixed size and keeps the box's accessible name
 * equal to the window caption. The constructor sets the name once, and changeEvent repeats it
 * whenever the caption changes.
 */
#include "Frm_ShowMucDich.h"

#include "RichTextBox.h"

#include "Twips.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTextEdit>

Frm_ShowMucDich::Frm_ShowMucDich(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      RTB_MucDich(new RichTextBox(this))
{
    setObjectName(QStringLiteral("Frm_ShowMucDich"));
    // Setting the caption sends a title change event at once, so changeEvent already runs here;
    // RTB_MucDich must therefore be created before this, as the initializer list does.
    setWindowTitle(QStringLiteral("Mục đích"));
    setFixedSize(Twips::size(5895, 4140));
    RTB_MucDich->setObjectName(QStringLiteral("RTB_MucDich"));
    RTB_MucDich->placeTwips(120, 105, 5625, 3915);
    // A purpose is read here, never changed.
    RTB_MucDich->setLocked(true);
    RTB_MucDich->setAccessibleName(windowTitle());
    RTB_MucDich->editor()->setAccessibleName(windowTitle());
}

void Frm_ShowMucDich::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Frm_ShowMucDich::changeEvent(QEvent *event)
{
    // The purpose box is named by the caption its caller gives the window.
    if (event->type() == QEvent::WindowTitleChange) {
        RTB_MucDich->setAccessibleName(windowTitle());
        RTB_MucDich->editor()->setAccessibleName(windowTitle());
    }
    QWidget::changeEvent(event);
}
