#include "Startup.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "FrmLogo.h"
#include "ProgramIcon.h"
#include "StartupChecks.h"
#include "Windows.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

void StartProgram(const QString &programFolder)
{
    Trap([&] {
        QDir::setCurrent(programFolder);
        AppState.AppPath = QDir::toNativeSeparators(programFolder);
        UseProgramIcon();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct RestoreCursor {
            ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        Windows::get<FrmLogo>()->show();
        CheckDatabaseAtStart(QStringLiteral("Database.mdb"), QDate::currentDate());
        QWidget *main = Windows::touch(QStringLiteral("FrmMain"));
        main->showMaximized();
    });
}
