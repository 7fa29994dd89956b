/*
 * Creates the button as a child, so a non-null parent owns and deletes it.
 */
#include "CommandButton.h"

#include <QPushButton>

QPushButton *CommandButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
