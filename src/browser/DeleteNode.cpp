#include "DeleteNode.h"

#include "AppState.h"
#include "CascadeDelete.h"
#include "ErrorTrap.h"
#include "FrmMain.h"
#include "ListSelection.h"
#include "Messages.h"
#include "Store.h"

#include <QListWidget>

QString DeleteQuestion(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("Bạn có chắc chắn xoá môn này không ?");
    case 2:
        return QStringLiteral("Bạn có chắc chắn xoá chương này không ?");
    case 3:
        return QStringLiteral("Bạn có chắc chắn xoá mục này không ?");
    case 4:
        return QStringLiteral("Bạn có chắc chắn xoá liều này không ?");
    default:
        return QString();
    }
}

void DeleteSelectedNode(FrmMain &main)
{
    Trap([&] {
        NodeCodes node;
        node.level = AppState.SelectedLevel;
        node.Ma_mon = AppState.Ma_mon;
        node.Ma_chuong_bai = AppState.Ma_chuong_bai;
        node.Ma_muc = AppState.Ma_muc;
        node.Ma_lieu = AppState.Ma_lieu;
        const QString question = DeleteQuestion(node.level);
        if (question.isEmpty())
            return;
        // Only what the author sees is deleted: the node must be selected in
        // its list right now. The codes alone outlive what the lists show (a
        // password, a refill or a delete leaves a list without a selection
        // while its codes stay), and a deleted subject's code goes to the next
        // new subject (a click in the subject list clears the codes until its
        // password is given).
        const QListWidgetItem *item = SelectedItem(main.listOf(node.level));
        if (!item || item->text() == FrmMain::placeholder(node.level))
            return;
        if (node.level == 1 && node.Ma_mon == 0)
            return;
        if (!Messages::ask(question, QStringLiteral("Delete"), Messages::Icon::Exclamation))
            return;

        DeleteNodeRows(Store::of(AppState.DatabaseName), node);

        switch (node.level) {
        case 1:
            RemoveSelectedItem(main.List_Mon);
            main.ClearHierarchyList(2);
            main.ClearHierarchyList(3);
            main.ClearHierarchyList(4);
            main.HideDel();
            if (main.List_Mon->count() == 0)
                main.List_Mon->addItem(FrmMain::placeholder(1));
            break;
        case 2:
            RemoveSelectedItem(main.List_Chuong);
            main.ClearHierarchyList(3);
            main.ClearHierarchyList(4);
            break;
        case 3:
            RemoveSelectedItem(main.List_Muc);
            main.ClearHierarchyList(4);
            break;
        case 4:
            RemoveSelectedItem(main.List_Lieu);
            break;
        }
    });
}
