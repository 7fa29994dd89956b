#include "Startup.h"

#include "AppState.h"
#include "Database.h"
#include "ErrorTrap.h"
#include "FrmLogo.h"
#include "OldDatabase.h"
#include "ProgramIcon.h"
#include "Server.h"
#include "Settings.h"
#include "StartupChecks.h"
#include "WaitNotice.h"
#include "WaitPointer.h"
#include "Windows.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

bool StartProgram(const QString &programFolder)
{
    bool started = false;
    Trap([&] {
        QDir::setCurrent(programFolder);
        AppState.AppPath = QDir::toNativeSeparators(programFolder);
        // A school's old database is converted, with its consent, before anything opens it.
        const QString database = Settings::databaseName();
        if (!Server::isServer(database) && !OldDatabase::offerConversion(database))
            return;
        UseProgramIcon();
        WaitNotice::install();
        const WaitPointer hourglass;
        Windows::get<FrmLogo>()->show();
        // What needs the whole file runs beside the main window, which opens at once;
        // what it finds is said when it ends (EndDatabaseCheck).
        BeginDatabaseCheck(database, QDate::currentDate());
        QWidget *main = Windows::touch(QStringLiteral("FrmMain"));
        main->showMaximized();
        started = true;
    });
    return started;
}

void EndProgram(int exitCode)
{
    // Hidden now, destroyed once no handler of theirs is running any more.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    QCoreApplication::exit(exitCode);
}

void EndProcess(int exitCode)
{
    StopDatabaseCheck();
    Windows::closeAll();
    Database::closeAll();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
