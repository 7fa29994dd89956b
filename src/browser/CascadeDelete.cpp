#include "CascadeDelete.h"

#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "FrameResults.h"
#include "FrmMain.h"
#include "ListSelection.h"
#include "Messages.h"
#include "Query.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Store.h"

#include <QListWidget>

namespace {

CascadeStepHook &stepHook()
{
    static CascadeStepHook hook;
    return hook;
}

// Deletes the rows of a table that carry the node's codes, down to its level.
void DeleteNodeRowsOf(Writes &w, const QString &table, const NodeCodes &node)
{
    static const QStringList codeColumns{QStringLiteral("Ma_mon"), QStringLiteral("Ma_chuong_bai"),
                                         QStringLiteral("Ma_muc"), QStringLiteral("Ma_lieu")};
    const QVariantList codes{int(node.Ma_mon), int(node.Ma_chuong_bai), int(node.Ma_muc), int(node.Ma_lieu)};
    QStringList terms;
    for (int i = 0; i < node.level; ++i)
        terms << Query::quoted(codeColumns[i]) + QStringLiteral(" = ?");
    w.exec(table,
           QStringLiteral("DELETE FROM %1 WHERE %2").arg(Query::quoted(table), terms.join(QStringLiteral(" AND "))),
           codes.mid(0, node.level));
}

} // namespace

QStringList DeleteTables(int level)
{
    using namespace Schema;
    switch (level) {
    case 1:
        return {Mon::table, Muc::table, Noi_dung::table, Diem_mon_hoc::table, Chon_dung_135::table,
                Chuong_bai::table, Ghep_doi_34::table, Ghep_doi_45::table, TT_Nguoc::table};
    case 2:
        return {Muc::table, Noi_dung::table, Chon_dung_135::table, Chuong_bai::table, Ghep_doi_34::table,
                Ghep_doi_45::table};
    case 3:
        return {Muc::table, Noi_dung::table, Chon_dung_135::table, Ghep_doi_34::table, Ghep_doi_45::table};
    case 4:
        return {Noi_dung::table, Chon_dung_135::table, Ghep_doi_34::table, Ghep_doi_45::table};
    default:
        return {};
    }
}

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

void DeleteNodeRows(Store &store, const NodeCodes &node)
{
    const QStringList tables = DeleteTables(node.level);
    if (tables.isEmpty())
        return;
    // Joins an operation the caller may already run (a copy or an import).
    store.run(QStringLiteral("node.delete"), [&](Writes &w) {
        // The frames' places go with them: their entries leave every results
        // text of the subject, so that later entries stand for their frames.
        if (node.level >= 2) {
            RecordCursor results;
            RemoveFrameResults(results, w.file(), node.level,
                               {node.Ma_mon, node.Ma_chuong_bai, node.Ma_muc, node.Ma_lieu});
        }
        for (const QString &table : tables) {
            DeleteNodeRowsOf(w, table, node);
            if (stepHook())
                stepHook()(table);
        }
        w.node(node.level, {node.Ma_mon, node.Ma_chuong_bai, node.Ma_muc, node.Ma_lieu});
    });
}

void SetCascadeStepHook(CascadeStepHook hook)
{
    stepHook() = std::move(hook);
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
