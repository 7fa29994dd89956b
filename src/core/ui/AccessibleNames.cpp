#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QWidget>
#include <limits>

namespace {

bool isInput(const QWidget *w)
{
    return w->focusPolicy() != Qt::NoFocus && !qobject_cast<const QAbstractButton *>(w)
           && !qobject_cast<const QLabel *>(w) && !w->isWindow();
}

bool overlaps(int a1, int a2, int b1, int b2)
{
    return a1 < b2 && b1 < a2;
}

// A label that stands next to a control names it: just above (sharing some of
// its width) or just to its left (sharing some of its height).
QLabel *nearestLabel(QWidget *control)
{
    QWidget *parent = control->parentWidget();
    if (!parent)
        return nullptr;
    const QRect c = control->geometry();
    QLabel *best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    const auto labels = parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (QLabel *label : labels) {
        if (label->isHidden() || label->text().trimmed().isEmpty())
            continue;
        const QRect l = label->geometry();
        const int reach = 2 * std::max(l.height(), 12);
        int distance = std::numeric_limits<int>::max();
        if (l.bottom() <= c.top() + 2 && c.top() - l.bottom() <= reach && overlaps(l.left(), l.right(), c.left(), c.right()))
            distance = c.top() - l.bottom();
        else if (l.right() <= c.left() + 2 && c.left() - l.right() <= 4 * reach
                 && overlaps(l.top(), l.bottom(), c.top(), c.bottom()))
            distance = c.left() - l.right();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = label;
        }
    }
    return best;
}

QLabel *buddyLabel(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent)
        return nullptr;
    const auto labels = parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (QLabel *label : labels) {
        if (label->buddy() == control)
            return label;
    }
    return nullptr;
}

// A box built of an inner box (the text of a rich-text box, the line of a
// combo box) is read by its inner box: that one carries the outer name.
bool nameFromContainer(QWidget *control)
{
    const QWidget *container = control->parentWidget();
    if (!container || container->isWindow() || container->accessibleName().isEmpty())
        return false;
    const auto siblings = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *sibling : siblings)
        if (sibling != control && sibling->focusPolicy() != Qt::NoFocus)
            return false;
    control->setAccessibleName(container->accessibleName());
    return true;
}

void nameInput(QWidget *control)
{
    if (nameFromContainer(control))
        return;
    // A list or grid is named only by its own name; other boxes also by the
    // label whose buddy they are, which follows the label's text.
    const bool view = qobject_cast<QAbstractItemView *>(control);
    QLabel *label = buddyLabel(control);
    if (label && !view)
        return;
    if (!label)
        label = nearestLabel(control);
    if (label) {
        // A label may name a box and the list below it: the first is its buddy.
        const QString caption = AccessibleCaption(label->text());
        if (!label->buddy())
            label->setBuddy(control);
        if (view || caption != label->text() || label->buddy() != control)
            control->setAccessibleName(caption);
        return;
    }
    if (!control->toolTip().isEmpty())
        control->setAccessibleName(AccessibleCaption(control->toolTip()));
}

// A button's caption marks its keyboard shortcut with "&" ("&&" is one "&").
QString withoutShortcutMarks(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

} // namespace

QString AccessibleCaption(const QString &caption)
{
    return caption.trimmed();
}

void NameControls(QWidget *window)
{
    if (!window)
        return;
    // A label may name a box that stands inside another box (the text of a
    // rich-text box): screen readers look for labels beside the box only.
    const auto labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        QWidget *buddy = label->buddy();
        if (buddy && buddy->accessibleName().isEmpty() && buddy->parentWidget() != label->parentWidget())
            buddy->setAccessibleName(AccessibleCaption(withoutShortcutMarks(label->text())));
    }
    const auto controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (!control->accessibleName().isEmpty() || control->isWindow())
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            const QString shown = withoutShortcutMarks(button->text());
            const QString caption = AccessibleCaption(shown);
            if (caption.isEmpty() && !button->toolTip().isEmpty())
                button->setAccessibleName(AccessibleCaption(button->toolTip()));
            else if (!caption.isEmpty() && caption != shown)
                button->setAccessibleName(caption);
        } else if (isInput(control)) {
            nameInput(control);
        }
    }
}
