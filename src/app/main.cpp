#include "Fonts.h"
#include "JetImport.h"
#include "OldDatabase.h"
#include "RegisterAuthoringWindows.h"
#include "RegisterBrowserWindows.h"
#include "RegisterFeedbackWindows.h"
#include "RegisterGradesWindows.h"
#include "RegisterStudyWindows.h"
#include "WebExportCommand.h"
#include "Messages.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "StartupChecks.h"

#include <QApplication>

namespace {

// The program's life from its start to the end of its event loop; the exit code.
int RunProgram()
{
    InstallFontSubstitutions();
    RegisterBrowserWindows();
    RegisterAuthoringWindows();
    RegisterStudyWindows();
    RegisterGradesWindows();
    RegisterFeedbackWindows();
    RegisterWebWindows();
    // Closing windows never ends the program: only the exit button does.
    QApplication::setQuitOnLastWindowClosed(false);
    // One program per folder: a second copy on the same database would work on
    // lists the first has changed under it.
    SingleInstance instance(QCoreApplication::applicationDirPath());
    if (!instance.isFirst()) {
        instance.askRunningToComeForward();
        Messages::notice(SingleInstance::refusalText());
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::comeForwardRequested, &BringProgramForward);
    OldDatabase::setConverter(&JetImport::convertDatabase);
    if (!StartProgram(QCoreApplication::applicationDirPath()))
        return 0;
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The folder's lock is given back when RunProgram returns.
    EndProcess(RunProgram());
}
