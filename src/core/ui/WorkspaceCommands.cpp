#include "WorkspaceCommands.h"

#include <QHash>

namespace {

QHash<QString, WorkspaceCommands::Handler> &handlers()
{
    static QHash<QString, WorkspaceCommands::Handler> h;
    return h;
}

} // namespace

namespace WorkspaceCommands {

void setHandler(const QString &controlName, Handler handler)
{
    if (handler)
        handlers().insert(controlName, std::move(handler));
    else
        handlers().remove(controlName);
}

bool hasHandler(const QString &controlName)
{
    return handlers().contains(controlName);
}

bool run(const QString &controlName, Workspace &workspace)
{
    // A copy: the handler may replace itself while it runs.
    const Handler handler = handlers().value(controlName);
    if (!handler)
        return false;
    handler(workspace);
    return true;
}

} // namespace WorkspaceCommands
