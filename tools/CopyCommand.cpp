#include "AppError.h"
#include "DataCopy.h"
#include "ToolCommands.h"

#include <QFileInfo>
#include <cstdio>

// A lab of computers is filled from the teacher's file by a script: the subject
// goes in with everything under it, codes made afresh where the target uses them.
// A different picture of the same name in the target's folder is never
// overwritten: it is kept, and the command says so and ends with exit code 3.

namespace {

constexpr const char *usageLine = "usage: dayhoc-tool copy SOURCE.mdb TARGET.mdb --subject NAME\n";

void printList(const char *what, const QStringList &names)
{
    for (const QString &name : names)
        std::printf("%s: %s\n", what, name.toUtf8().constData());
}

} // namespace

int RunCopyCommand(const QStringList &args)
{
    const SourceTargetSubject files = SourceTargetSubjectArguments(args);
    if (files.subject.isEmpty()) {
        std::fputs(usageLine, stderr);
        return 2;
    }
    return WriteHoldingFolderLock(files.target, [&] {
        const qint16 code = SubjectCodeByName(files.source, files.subject);
        if (code == 0) {
            std::fprintf(stderr, "dayhoc-tool: %s has no subject named %s\n", files.source.toUtf8().constData(),
                         files.subject.toUtf8().constData());
            return 1;
        }
        NodeCodes node;
        node.level = 1;
        node.Ma_mon = code;
        const CopyReport report = CopyNode(files.source, node, files.target, NodeCodes{});
        std::printf("Copied subject %s into %s as subject code %d: %d rows.\n", files.subject.toUtf8().constData(),
                    files.target.toUtf8().constData(), int(report.placed.Ma_mon), report.rows);
        printList("picture copied", report.picturesCopied);
        printList("picture missing in the source", report.picturesMissing);
        for (const QString &name : report.picturesKept)
            std::fprintf(stderr, "picture skipped: %s (a different file of that name is in %s)\n", name.toUtf8().constData(),
                         qPrintable(QFileInfo(files.target).absolutePath()));
        return report.picturesKept.isEmpty() ? 0 : 3;
    });
}
