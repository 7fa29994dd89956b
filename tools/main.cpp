/*
 * Turns the first word of the command line into a call of the matching command function and makes
 * that function's result the exit code. Words are copied into a list, the command name is taken
 * off the front, and the rest goes on unread. Where a branch sets up a Qt application object, it
 * does so before the call and keeps it until the command has returned. An absent or unknown
 * command prints the usage text and exits with 2.
 */
#include "ToolCommands.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

// Goes to standard error, so a caller that redirects standard output to a file doesn't find the
// help text in it. A command added to the dispatch in main needs its line here as well, since
// nothing ties the two together.
void usage()
{
    std::fputs("usage: dayhoc-tool tcvn3 decode|encode   (standard input to standard output)\n"
               "       dayhoc-tool makedb DATA_DIR PROGRAM_DIR   (demo database and pictures, only where missing)\n"
               "       dayhoc-tool rtf text|html FILE   (an RTF document as UTF-8 text or as HTML)\n"
               "       dayhoc-tool reset-password [DATABASE | --database FILE]   (clears the system password)\n"
               "       dayhoc-tool check [DATABASE | --database FILE]   (integrity, schema, orphan rows, duplicate codes)\n"
               "       dayhoc-tool check --subject NAME [DATABASE | --database FILE]   (what would stop a subject's students)\n"
               "       dayhoc-tool restore [--database FILE] [NUMBER]   (lists the daily copies, or puts one back)\n"
               "       dayhoc-tool grades export --subject NAME --class NAME FILE.xlsx|.csv|.pdf   (a class's grades)\n"
               "       dayhoc-tool grades stats --subject NAME --class NAME FILE.xlsx|.csv   (a class's frame statistics)\n"
               "       dayhoc-tool room --subject NAME --class NAME [--database FILE]   (the class in the subject now, as \"Phòng máy\" shows it)\n"
               "       dayhoc-tool students import|export FILE.csv [--database FILE]   (class lists; exit 3 when lines were refused)\n"
               "       dayhoc-tool copy SOURCE.mdb TARGET.mdb --subject NAME   (a subject with everything under it; exit 3 when pictures were skipped)\n"
               "       dayhoc-tool merge-results SOURCE.mdb TARGET.mdb --subject NAME | RESULTS.json TARGET.mdb   (a subject's results and requests, or a web package's results file; exit 3 when some were refused)\n"
               "       dayhoc-tool import-mdb OLD.mdb NEW.mdb [--codepage 1252|1258|auto] [--pictures OLD_DIR]"
               " [--accept-losses]   (an old program's Jet database; exit 3 when values were refused)\n"
               "       dayhoc-tool export-web --subject NAME [--database FILE] [--scorm 1.2|2004] OUT.zip   (a subject"
               " as a web and SCORM package; exit 3 with warnings: pictures missing, frames no one can pass, results too"
               " long for the LMS)\n"
               "       dayhoc-tool tests import --subject NAME --frame NAME [--database FILE] BANK.txt|.gift|.xml"
               "   (a question bank into a frame's tests; exit 3 when questions were left out)\n"
               "       dayhoc-tool tests export --subject NAME [--frame NAME] [--database FILE] FILE.xml|.gift"
               "   (a frame's or a subject's tests as Moodle XML or GIFT; exit 3 when tests were left out)\n"
               "       dayhoc-tool server init|push FILE.mdb|pull FILE.mdb [--database SERVER] [--replace]"
               "   (a school's database onto a PostgreSQL server and back)\n",
               stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    // Copied before any application object exists: Qt's constructors take argc by reference and
    // may remove options they recognise from argv, and the commands' words must not depend on
    // that.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    // Taking the name off leaves the command only its own words: "copy a.mdb b.mdb --subject X"
    // gives the command "copy" and a list of four, with a.mdb at index 0.
    const QString command = args.takeFirst();
    if (command == QLatin1String("tcvn3"))
        return RunTcvn3Command(args);
    if (command == QLatin1String("makedb")) {
        // Built before the command runs and destroyed after its result is known, so fonts are
        // available throughout. It holds a QGuiApplication, which is itself a QCoreApplication,
        // and Qt allows one application object at a time; that is why each branch makes its own
        // instead of main making one for all.
        const FontsApplication app; // the demo pictures are drawn
        return RunMakeDatabaseCommand(args);
    }
    if (command == QLatin1String("rtf"))
        return RunRtfCommand(args); // neither form lays out a document: no fonts, no screen
    if (command == QLatin1String("reset-password")) {
        // A named local, not a temporary: it has to outlive the call in the return statement. The
        // same holds for each branch below that declares one.
        QCoreApplication app(argc, argv);
        return RunResetPasswordCommand(args);
    }
    if (command == QLatin1String("check")) {
        QCoreApplication app(argc, argv);
        return RunCheckCommand(args);
    }
    if (command == QLatin1String("restore")) {
        QCoreApplication app(argc, argv);
        return RunRestoreCommand(args);
    }
    // No application object exists yet when this command starts, unlike in the branches around it.
    // Adding one here would clash with any that the command creates for itself.
    if (command == QLatin1String("grades"))
        return RunGradesCommand(args);
    if (command == QLatin1String("students")) {
        QCoreApplication app(argc, argv);
        return RunStudentsCommand(args);
    }
    if (command == QLatin1String("copy")) {
        QCoreApplication app(argc, argv);
        return RunCopyCommand(args);
    }
    if (command == QLatin1String("merge-results")) {
        QCoreApplication app(argc, argv);
        return RunMergeResultsCommand(args);
    }
    // The words init, push and pull are not looked at here; they arrive as the first entry of the
    // command's list.
    if (command == QLatin1String("server")) {
        QCoreApplication app(argc, argv);
        return RunServerCommand(args);
    }
    if (command == QLatin1String("room")) {
        QCoreApplication app(argc, argv);
        return RunRoomCommand(args);
    }
    if (command == QLatin1String("import-mdb")) {
        QCoreApplication app(argc, argv);
        return RunImportMdbCommand(args);
    }
    if (command == QLatin1String("export-web")) {
        // Pictures become PNG files: an image library, no screen.
        QCoreApplication app(argc, argv);
        return RunExportWebCommand(args);
    }
    // Starts without an application object, as grades does.
    if (command == QLatin1String("tests"))
        return RunTestsCommand(args);
    // Reached only when no name matched, since each branch above returns. The comparison is exact
    // and case-sensitive, so "Copy" ends here too, with the same exit code as an empty command
    // line.
    usage();
    return 2;
}
