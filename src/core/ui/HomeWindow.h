#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QListWidget;

// What the windows of other folders may ask of the program's home window (the
// curriculum lists), so that none of them needs the main window's own header.
class HomeWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The home window when it is loaded, else nullptr.
    static HomeWindow *find();

    // The list of a level (1 subjects, 2 chapters, 3 sections, 4 frames).
    virtual QListWidget *listOf(int level) const = 0;
    // Appends one name, replacing the level's placeholder when that is the first item.
    virtual void AddListItem(int level, const QString &name) = 0;
    virtual void ClearHierarchyList(int level) = 0;
    virtual void FillHierarchyList(int level) = 0;
    // One column of the first row with exactly that name under the current
    // parent, letting a failure through to the caller's trap.
    virtual QVariant LookupField(int level, const QString &name, int kind) = 0;

    // What a student's sign-in shows of the subject, as the home window's boxes say.
    enum class OnOpening { Icon, Purpose, Diagram };
    virtual bool shows(OnOpening what) const = 0;

    // Walks the lists down to a node of the current subject and opens it as the
    // "Sửa" button does; false when a list does not show that name there.
    virtual bool openNode(const QList<int> &rows, const QStringList &names) = 0;
};
