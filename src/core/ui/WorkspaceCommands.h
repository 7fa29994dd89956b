#pragma once

#include <QString>
#include <functional>

class Workspace;

// The workspace's toolbar commands whose windows belong to other subsystems
// (the test editor, the study windows, the students' requests). A subsystem
// registers its handler for a control's objectName, usually in its
// Register<X>Windows(); the workspace runs it under the error trap when the
// control is clicked (for an option: when it becomes selected). A button that
// has no handler shows the error box saying the command is not in this program.
namespace WorkspaceCommands {

using Handler = std::function<void(Workspace &workspace)>;

// Registers (or, with an empty function, removes) the handler of a control.
void setHandler(const QString &controlName, Handler handler);
bool hasHandler(const QString &controlName);

// Runs the handler of a control. Returns false when none is registered.
bool run(const QString &controlName, Workspace &workspace);

} // namespace WorkspaceCommands
