/*
 * Registers the compiled-in icon resource before loading the icon from it, for one caller or the
 * whole application.
 */
#include "ProgramIcon.h"

#include <QApplication>

static void initIconResource()
{
    Q_INIT_RESOURCE(icon);
}

QIcon ProgramIcon()
{
    initIconResource();
    return QIcon(QStringLiteral(":/dayhoc/dayhoc.svg"));
}

void UseProgramIcon()
{
    QApplication::setWindowIcon(ProgramIcon());
}
