#include "NodeWalk.h"

#include "AppState.h"
#include "FrmMain.h"
#include "NodeEditor.h"

#include <QListWidget>
#include <QRadioButton>

bool OpenNodeFromLists(FrmMain &main, const QList<int> &rows, const QStringList &names)
{
    if (!main.Opt_Soanbai->isChecked() || rows.isEmpty() || rows.size() != names.size())
        return false;
    const bool theory = AppState.TheorySubject == -1;
    // A practice subject's lessons hold their frames: its second list is the frame list.
    QList<QListWidget *> lists{main.List_Chuong};
    if (theory)
        lists << main.List_Muc;
    lists << main.List_Lieu;
    if (rows.size() > lists.size())
        return false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QListWidget *list = lists[i];
        const int row = rows[i];
        if (!list->isEnabled() || row < 0 || row >= list->count() || names[i].trimmed().isEmpty()
            || list->item(row)->text() != names[i])
            return false;
        list->setCurrentRow(row);
        // The list's own click handler fills the next list and selects the level option.
        emit list->clicked(list->model()->index(row, 0));
    }
    EditNode(main);
    return true;
}
