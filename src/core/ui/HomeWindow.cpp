/*
 * Gives nullptr also when the window found is not a HomeWindow.
 */
#include "HomeWindow.h"

#include "Windows.h"

HomeWindow *HomeWindow::find()
{
    return qobject_cast<HomeWindow *>(Windows::find(QStringLiteral("FrmMain")));
}
