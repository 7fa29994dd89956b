#include "NodeEditor.h"

#include "AppError.h"
#include "AppState.h"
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
        return AppState.TheorySubject == -1 ? !SelectedNodeName(main.List_Muc, 3).isEmpty()
                                            : !SelectedNodeName(main.List_Chuong, 2).isEmpty();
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
        const int mode = EditNodeMode(main.Opt_Mon->isChecked(), main.Opt_Chuong->isChecked(),
                                      main.Opt_Muc->isChecked(), main.Opt_Lieu->isChecked(),
                                      AppState.TheorySubject == -1);
        switch (mode) {
        case NodeEditMode::EditSection: {
            const QString name = SelectedNodeName(main.List_Muc, 3);
            if (name.isEmpty())
                return;
            AppState.Ma_muc = qint16(main.SectionField(name, 1).toInt());
            BindRecordSource(main.Data_Muc, Query::matching(QStringLiteral("Muc"),
                                                            {{QStringLiteral("Ma_mon"), AppState.Ma_mon},
                                                             {QStringLiteral("Ma_chuong_bai"), AppState.Ma_chuong_bai},
                                                             {QStringLiteral("Ma_muc"), AppState.Ma_muc}}));
            if (main.Data_Muc.atEOF())
                throw NodeNotFound();
            FrmTaoTen_MCM *editor = FreshNodeEditor(main, mode);
            editor->Text_name->setText(main.Data_Muc.text(3));
            editor->Text_MucDich->setPlainText(main.Data_Muc.text(5));
            AppState.DiagramPath = main.Data_Muc.text(4);
            Modal::show(editor);
            break;
        }
        case NodeEditMode::EditChapter: {
            const QString name = SelectedNodeName(main.List_Chuong, 2);
            if (name.isEmpty())
                return;
            AppState.Ma_chuong_bai = qint16(main.ChapterField(name, 1).toInt());
            BindRecordSource(main.Data_Chuong,
                             Query::matching(QStringLiteral("Chuong_bai"),
                                             {{QStringLiteral("Ma_mon"), AppState.Ma_mon},
                                              {QStringLiteral("Ma_chuong_bai"), AppState.Ma_chuong_bai}}));
            if (main.Data_Chuong.atEOF())
                throw NodeNotFound();
            FrmTaoTen_MCM *editor = FreshNodeEditor(main, mode);
            editor->Text_name->setText(main.Data_Chuong.text(2));
            editor->Text_MucDich->setPlainText(main.Data_Chuong.text(4));
            AppState.DiagramPath = main.Data_Chuong.text(3);
            Modal::show(editor);
            break;
        }
        case NodeEditMode::EditSubject: {
            const QString name = SelectedNodeName(main.List_Mon, 1);
            if (name.isEmpty())
                return;
            AppState.Ma_mon = qint16(main.SubjectField(name, 1).toInt());
            BindRecordSource(main.Data_MaMon, Query::wholeTable(QStringLiteral("Mon")));
            main.Data_MaMon.findFirst({{QStringLiteral("Ma_mon"), AppState.Ma_mon}});
            if (main.Data_MaMon.noMatch())
                throw NodeNotFound();
            FrmTaoTen_MCM *editor = FreshNodeEditor(main, mode);
            editor->Text_name->setText(main.Data_MaMon.text(1));
            editor->Check->setChecked(main.Data_MaMon.yes(3));
            editor->Check->setText(TheoryCaption(editor->Check->isChecked()));
            editor->Text_MucDich->setPlainText(main.Data_MaMon.text(6));
            AppState.DiagramPath = main.Data_MaMon.text(2);
            AppState.IconPath = main.Data_MaMon.text(5);
            Modal::show(editor);
            break;
        }
        case NodeEditMode::EditFrame: {
            const QListWidgetItem *item = SelectedItem(main.List_Lieu);
            if (!item)
                return;
            if (item->text() == FrmMain::placeholder(4)) {
                Messages::notice(QStringLiteral("Bạn chưa có liều nào để sửa  !"));
                return;
            }
            const QString name = item->text();
            AppState.Ma_lieu = qint16(main.FrameField(name, 1).toInt());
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
