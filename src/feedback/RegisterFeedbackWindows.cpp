/*
 * Ties the two request windows to the program: each gets a factory under its name, and a toolbar
 * command that fetches the window by that name and shows it modally.
 */
#include "RegisterFeedbackWindows.h"

#include "Frm_XemYC.h"
#include "Frm_YeuCau.h"
#include "Messages.h"
#include "Workspace.h"
#include "Windows.h"
#include "WorkspaceCommands.h"

void RegisterFeedbackWindows()
{
    // The name strings must match those passed to touch below.
    Windows::registerFactory(QStringLiteral("Frm_YeuCau"), [] { return new Frm_YeuCau; });
    Windows::registerFactory(QStringLiteral("Frm_XemYC"), [] { return new Frm_XemYC; });
    // The student writes from the study toolbar, the teacher reads from the authoring one.
    WorkspaceCommands::setHandler(QStringLiteral("SSCommand4"),
                                  [](Workspace &) { Modal::show(Windows::touch(QStringLiteral("Frm_YeuCau"))); });
    WorkspaceCommands::setHandler(QStringLiteral("SSC_Open4"),
                                  [](Workspace &) { Modal::show(Windows::touch(QStringLiteral("Frm_XemYC"))); });
}
