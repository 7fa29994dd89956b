/*
 * Turns the state of the main window's level options and lists into an editing mode, then opens a
 * new editor window for it. Both entry points first clear the mode and picture paths left by the
 * previous node, ask the mode rules what to do, and stop quietly when the needed list has no real
 * selection. Editing a subject, chapter or section also loads its row into the window and its
 * paths into AppState before showing it. Everything runs inside Trap, including the error thrown
 * for a missing row.
 */
#include "NodeEditor.h"

#include "AppError.h"
#include "AppState.h"
#include "Schema.h"
#include "ErrorTrap.h"
#include "FrmMain.h"
#include "FrmTaoTen_MCM.h"
#include "ListSelection.h"
#include "Messages.h"
#include "NodeEditorRules.h"
#include "Query.h"
#include "Windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// The editor in its design state, for the main window.
FrmTaoTen_MCM *FreshNodeEditor(FrmMain &main, int mode)
{
    // The previous window is destroyed before the next is made, so text typed for another node
    // cannot carry over and two editors are not kept side by side.
    if (FrmTaoTen_MCM *old = Windows::find<FrmTaoTen_MCM>())
        delete old;
    auto *editor = new FrmTaoTen_MCM(main);
    Windows::adopt(editor);
    AppState.NodeEditMode = qint16(mode);
    editor->setMode(mode);
    return editor;
}

// The name of the list's selected node; "" when none is selected or the list
// only shows its placeholder.
QString SelectedNodeName(const QListWidget *list, int level)
{
    const QListWidgetItem *item = SelectedItem(list);
    // The placeholder row is a real list item and can be selected, so its text is compared to keep
    // it from being looked up as a node.
    if (!item || item->text() == FrmMain::placeholder(level))
        return QString();
    return item->text();
}

AppError NodeNotFound()
{
    return AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không tìm thấy bản ghi cần sửa"));
}

// A new section or frame goes under the node selected in the list above it.
// Deleting that node leaves its list without a selection while the level option
// below stays selected; nothing is then made, so no row is written under a
// parent that no longer exists (a later node with its code would inherit it).
bool ParentStillSelected(const FrmMain &main, int mode)
{
    switch (mode) {
    case NodeEditMode::NewSection:
        return !SelectedNodeName(main.List_Chuong, 2).isEmpty();
    case NodeEditMode::NewFrame:
        // In a practice subject frames hang directly under the chapter, so the chapter list is the
        // parent there; with TheorySubject at -1 it is the section list.
        return AppState.TheorySubject == -1 ? !SelectedNodeName(main.List_Muc, 3).isEmpty()
                                            : !SelectedNodeName(main.List_Chuong, 2).isEmpty();
    // A new subject has no parent and a new chapter belongs to the current subject, so neither
    // depends on a list selection.
    default:
        return true;
    }
}

void ResetNodeEditing()
{
    AppState.NodeEditMode = NodeEditMode::None;
    AppState.DiagramPath.clear();
    AppState.IconPath.clear();
}

} // namespace

void NewNode(FrmMain &main)
{
    Trap([&] {
        // Done before the checks below, so that a call which opens nothing still leaves mode None
        // and no paths from an earlier node.
        ResetNodeEditing();
        const int mode = NewNodeMode(main.Opt_Mon->isChecked(), main.Opt_Chuong->isChecked(),
                                     main.Opt_Muc->isChecked(), main.Opt_Lieu->isChecked());
        if (mode == NodeEditMode::None || !ParentStillSelected(main, mode))
            return;
        Modal::show(FreshNodeEditor(main, mode));
    });
}

void EditNode(FrmMain &main)
{
    Trap([&] {
        ResetNodeEditing();
        // The option points one level below the node clicked last. In a theory subject, a clicked
        // section leaves Opt_Lieu checked, which gives EditSection and a lookup in List_Muc; in a
        // practice subject the same option gives EditChapter and a lookup in List_Chuong.
        const int mode = EditNodeMode(main.Opt_Mon->isChecked(), main.Opt_Chuong->isChecked(),
                                      main.Opt_Muc->isChecked(), main.Opt_Lieu->isChecked(),
                                      AppState.TheorySubject == -1);
        switch (mode) {
        case NodeEditMode::EditSection: {
            const QString name = SelectedNodeName(main.List_Muc, 3);
            if (name.isEmpty())
                return;
            AppState.Ma_muc = qint16(main.SectionField(name, 1).toInt());
            using namespace Schema::Muc;
            // The unqualified names are columns of the schema namespace, while those behind
            // AppState are the current codes. The section is matched by all three codes of its
            // path.
            BindRecordSource(main.Data_Muc, Query::matching(table,
                                                            {{columnName(Ma_mon), AppState.Ma_mon},
                                                             {columnName(Ma_chuong_bai), AppState.Ma_chuong_bai},
                                                             {columnName(Ma_muc), AppState.Ma_muc}}));
            // The list may still show a node whose row is gone. Checking before FreshNodeEditor
            // means that no empty window is opened and an existing editor is not destroyed for
            // nothing.
            if (main.Data_Muc.atEOF())
                throw NodeNotFound();
            FrmTaoTen_MCM *editor = FreshNodeEditor(main, mode);
            editor->Text_name->setText(main.Data_Muc.text(Ten_muc));
            editor->Text_MucDich->setPlainText(main.Data_Muc.text(Muc_dich));
            // The path has no box of its own to be loaded into here; it is held in AppState, and
            // must be set after the reset above and before the window is shown.
            AppState.DiagramPath = main.Data_Muc.text(So_do);
            Modal::show(editor);
            break;
        }
        case NodeEditMode::EditChapter: {
            const QString name = SelectedNodeName(main.List_Chuong, 2);
            if (name.isEmpty())
                return;
            AppState.Ma_chuong_bai = qint16(main.ChapterField(name, 1).toInt());
            using namespace Schema::Chuong_bai;
            BindRecordSource(main.Data_Chuong,
                             Query::matching(table, {{columnName(Ma_mon), AppState.Ma_mon},
                                                     {columnName(Ma_chuong_bai), AppState.Ma_chuong_bai}}));
            if (main.Data_Chuong.atEOF())
                throw NodeNotFound();
            FrmTaoTen_MCM *editor = FreshNodeEditor(main, mode);
            editor->Text_name->setText(main.Data_Chuong.text(Ten_chuong_bai));
            editor->Text_MucDich->setPlainText(main.Data_Chuong.text(Muc_dich));
            AppState.DiagramPath = main.Data_Chuong.text(So_do);
            Modal::show(editor);
            break;
        }
        case NodeEditMode::EditSubject: {
            const QString name = SelectedNodeName(main.List_Mon, 1);
            if (name.isEmpty())
                return;
            AppState.Ma_mon = qint16(main.SubjectField(name, 1).toInt());
            using namespace Schema::Mon;
            BindRecordSource(main.Data_MaMon, Query::wholeTable(table));
            // Unlike the chapter and section cases, this binds the whole table and moves to the
            // row, so a missing subject shows up as noMatch rather than as an empty result.
            main.Data_MaMon.findFirst({{columnName(Ma_mon), AppState.Ma_mon}});
            if (main.Data_MaMon.noMatch())
                throw NodeNotFound();
            FrmTaoTen_MCM *editor = FreshNodeEditor(main, mode);
            editor->Text_name->setText(main.Data_MaMon.text(Ten_mon));
            editor->Check->setChecked(main.Data_MaMon.yes(Ly_thuyet));
            // Set outright because setChecked emits no signal when the state stays the same.
            editor->Check->setText(TheoryCaption(editor->Check->isChecked()));
            editor->Text_MucDich->setPlainText(main.Data_MaMon.text(Muc_dich));
            AppState.DiagramPath = main.Data_MaMon.text(So_do);
            AppState.IconPath = main.Data_MaMon.text(Bieu_tuong);
            Modal::show(editor);
            break;
        }
        case NodeEditMode::EditFrame: {
            // SelectedNodeName is not used here because it returns an empty name both for no
            // selection and for the placeholder; only the placeholder is to be answered with a
            // notice.
            const QListWidgetItem *item = SelectedItem(main.List_Lieu);
            if (!item)
                return;
            if (item->text() == FrmMain::placeholder(4)) {
                Messages::notice(QStringLiteral("Bạn chưa có liều nào để sửa  !"));
                return;
            }
            const QString name = item->text();
            AppState.Ma_lieu = qint16(main.FrameField(name, 1).toInt());
            // The list text serves as the lookup key; the name put into the editor is field 2 of
            // the frame found by it.
            const QString frameName = main.FrameField(name, 2).toString();
            FrmTaoTen_MCM *editor = FreshNodeEditor(main, mode);
            editor->Text_name->setText(frameName);
            Modal::show(editor);
            break;
        }
        default:
            break;
        }
    });
}
