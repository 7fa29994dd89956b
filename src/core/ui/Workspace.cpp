#include "Workspace.h"

#include "Windows.h"

Workspace *Workspace::find()
{
    return qobject_cast<Workspace *>(Windows::find(QStringLiteral("MDISoanBai")));
}
