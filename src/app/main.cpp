#include "Fonts.h"
#include "ConversionProcess.h"
#include "DataFolder.h"
#include "OldDatabase.h"
#include "QtTexts.h"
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
#include <QDir>

namespace {

// The program's life from its start to the end of its event loop; the exit code.
int RunProgram()
{
    InstallFontSubstitutions();
    InstallQtTexts();
    RegisterBrowserWindows();
    RegisterAuthoringWindows();
    RegisterStudyWindows();
    RegisterGradesWindows();
    RegisterFeedbackWindows();
    RegisterWebWindows();
    // Closing windows never ends the program: only the exit button does.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = DataFolder();
    if (InSystemDataFolder())
        ShareNewFilesWithGroup();
    // One program per folder: a second copy on the same database would work on
    // lists the first has changed under it.
    SingleInstance instance(folder);
    if (!instance.isFirst()) {
        instance.askRunningToComeForward();
        Messages::notice(SingleInstance::refusalText());
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::comeForwardRequested, &BringProgramForward);
    // The old file is read in a child process: a damaged one may make the
    // reader loop or crash, and the program must outlive that.
    OldDatabase::setConverter(ConversionProcess::converter(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dayhoc-tool"))));
    if (!StartProgram(folder))
        return 0;
    const int exitCode = QApplication::exec();
    // While the folder's lock is still held: a start that follows at once finds
    // no copy of this one's still being written, which its own day's copy would
    // take for one cut short.
    StopDatabaseCheck();
    return exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    VietnameseDates dates;
    QApplication app(argc, argv);
    dates.settle();
    // The folder's lock is given back when RunProgram returns.
    EndProcess(RunProgram());
}
