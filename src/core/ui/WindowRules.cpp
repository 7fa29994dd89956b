#include "WindowRules.h"

#include "AccessibleNames.h"
#include "InputComposition.h"
#include "ReadableText.h"
#include "ToneMarkRows.h"

#include <QListView>

#include <QEvent>
#include <QWidget>

namespace {

class WindowRulesKeeper : public QObject {
public:
    explicit WindowRulesKeeper(QWidget *window) : QObject(window) { setObjectName(QStringLiteral("WindowRules")); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            ApplyWindowRules(static_cast<QWidget *>(watched));
        // False lets the show event go on to the window itself.
        return false;
    }
};

} // namespace

void ApplyWindowRules(QWidget *window)
{
    if (!window)
        return;
    MakeDisabledTextReadable(window);
    NameControls(window);
    for (QListView *list : window->findChildren<QListView *>())
        GiveRoomToToneMarks(list);
}

void KeepWindowRules(QWidget *window)
{
    InputComposition::watch();
    if (!window || window->findChild<QObject *>(QStringLiteral("WindowRules"), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new WindowRulesKeeper(window));
}
