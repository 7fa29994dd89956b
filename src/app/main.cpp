#include "Fonts.h"
#include "RegisterAuthoringWindows.h"
#include "RegisterBrowserWindows.h"
#include "RegisterFeedbackWindows.h"
#include "RegisterGradesWindows.h"
#include "RegisterStudyWindows.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    RegisterBrowserWindows();
    RegisterAuthoringWindows();
    RegisterStudyWindows();
    RegisterGradesWindows();
    RegisterFeedbackWindows();
    // Closing windows never ends the program: only the exit button does.
    app.setQuitOnLastWindowClosed(false);
    StartProgram(QCoreApplication::applicationDirPath());
    return app.exec();
}
