#include "MDISoanBai.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "FrameRow.h"
#include "HomeWindow.h"
#include "FrmSoanHinh.h"
#include "Frm_KiemTra.h"
#include "Frm_NDLieu.h"
#include "Helpers.h"
#include "HoverCaption.h"
#include "InputComposition.h"
#include "Messages.h"
#include "ProgramFolderPicture.h"
#include "RecoveryCopy.h"
#include "Store.h"
#include "Windows.h"

#include <QListWidget>
#include <QMdiSubWindow>

// The authoring toolbar's frame commands: opening the content and picture
// windows, saving the frame and leaving it.

namespace {

constexpr int NewFrame = 4;
constexpr int ExistingFrame = 8;

const QString minimisedMessage = QStringLiteral("Cửa sổ của bạn đã bị thu nhỏ hãy phóng to !");

// The values of the windows that are open, as the save and exit commands write them.
FrameWrite openWindowValues()
{
    // The toolbar's buttons leave the keyboard in the text: a word an input
    // method is still composing there belongs to what is written.
    InputComposition::commitPending();
    FrameWrite values;
    values.name = AppState.FrameName;
    if (AppState.PictureEditorOpen == 1)
        values.picture = BringPictureIntoProgramFolder(AppState.FramePicturePath);
    if (AppState.ContentEditorOpen == 1)
        if (const Frm_NDLieu *content = Windows::find<Frm_NDLieu>())
            values.content = content->contentForStorage();
    if (AppState.TestEditorOpen == 1)
        if (const Frm_KiemTra *editor = Windows::find<Frm_KiemTra>()) {
            values.passMark = editor->PassMarkValue();
            values.coefficient = editor->CoefficientValue();
        }
    return values;
}

// After a write: the content window holds nothing unsaved, and the held picture
// names the copy in the program's folder.
void written(const FrameWrite &values)
{
    if (values.content)
        if (Frm_NDLieu *content = Windows::find<Frm_NDLieu>())
            content->markSaved();
    if (values.picture)
        AppState.FramePicturePath = *values.picture;
}

void replaceSelectedFrame(QListWidget *list, const QString &name)
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    list->item(row)->setText(name);
    list->setCurrentRow(row);
}

} // namespace

void MDISoanBai::SSC_Open1_Click()
{
    HideHoverCaption(Picture1, QStringLiteral("Label7"));
    // Edits not yet saved are never replaced by the stored text: the window
    // only comes forward.
    if (Frm_NDLieu *open = Windows::find<Frm_NDLieu>(); open && open->hasUnsavedEdits()) {
        AppState.ContentEditorOpen = 1;
        showChild(open);
        return;
    }
    const FrameCodes codes = CurrentFrameCodes();
    const std::optional<StoredFrame> stored = ReadFrameRow(Data, AppState.DatabaseName, codes);
    if (!stored && AppState.NodeEditMode == ExistingFrame)
        throw AppError(ErrorNumber::NoCurrentRecord, QStringLiteral("Không tìm thấy liều này trong cơ sở dữ liệu"));
    AppState.ContentEditorOpen = 1;
    auto *window = Windows::get<Frm_NDLieu>();
    window->showContent(stored ? stored->content : QByteArray());
    if (const std::optional<QByteArray> recovered = RecoveryCopy::read(codes)) {
        if (Messages::ask(QStringLiteral("Liều này còn một nội dung chưa được ghi lại (lần soạn trước bị ngắt).\n"
                                         "Bạn có lấy lại nội dung đó không ?"),
                          QStringLiteral("Thông báo"), Messages::Icon::Exclamation))
            window->showRecovered(*recovered);
        else
            RecoveryCopy::remove(codes);
    }
    QMdiSubWindow *frame = showChild(window);
    if (AppState.NodeEditMode == NewFrame && frame->isMinimized())
        Messages::notice(minimisedMessage);
}

void MDISoanBai::SSC_Open2_Click()
{
    HideHoverCaption(Picture1, QStringLiteral("Label7"));
    AppState.PictureEditorOpen = 1;
    const std::optional<StoredFrame> stored = ReadFrameRow(Data, AppState.DatabaseName, CurrentFrameCodes());
    AppState.FramePicturePath = stored ? stored->picture : QString();
    auto *window = Windows::get<FrmSoanHinh>();
    window->showHeldPicture();
    window->setWindowState(Qt::WindowMaximized);
    QMdiSubWindow *frame = showChild(window);
    frame->showMaximized();
    if (AppState.NodeEditMode == NewFrame && frame->isMinimized())
        Messages::notice(minimisedMessage);
}

void MDISoanBai::SSCommand10_Click()
{
    HideHoverCaption(Picture1, QStringLiteral("Label7"));
    const FrameWrite values = openWindowValues();
    WriteFrameRow(Store::of(AppState.DatabaseName), CurrentFrameCodes(), values);
    written(values);
}

void MDISoanBai::SSC_ExitST_Click()
{
    HideHoverCaption(Picture1, QStringLiteral("Label7"));
    const FrameCodes codes = CurrentFrameCodes();
    HomeWindow *main = HomeWindow::find();
    const bool newFrame = AppState.NodeEditMode == NewFrame;
    if (!newFrame && AppState.NodeEditMode != ExistingFrame) {
        leaveFrame(main);
        return;
    }
    const Messages::Answer answer =
        newFrame ? Messages::choose(QStringLiteral("Bạn có cất các soạn thảo không  ?"),
                                    QStringLiteral("Thoát soạn thảo một liều"), Messages::Icon::Exclamation)
                 : Messages::choose(QStringLiteral("Bạn có sửa các soạn thảo không  ?"),
                                    QStringLiteral("Thoát sửa một liều"), Messages::Icon::Exclamation);
    // "Huỷ" (Escape, the close box) goes back to the frame with every edit kept.
    if (answer == Messages::Answer::Cancel)
        return;
    // Whatever the exit writes, it writes whole or not at all: a failure part way
    // leaves the frame as it was before, and the workspace stays open.
    if (answer == Messages::Answer::Yes) {
        const FrameWrite values = openWindowValues();
        WriteFrameRow(Store::of(AppState.DatabaseName), codes, values, newFrame ? MissingRow::Add : MissingRow::Fail);
        written(values);
        if (main && newFrame)
            main->AddListItem(4, AppState.FrameName);
        else if (main)
            replaceSelectedFrame(main->listOf(4), AppState.FrameName);
    } else {
        if (newFrame) {
            DiscardFrame(Store::of(AppState.DatabaseName), codes);
        }
        RecoveryCopy::remove(codes);
    }
    leaveFrame(main);
}

void MDISoanBai::leaveFrame(HomeWindow *main)
{
    // The children close without asking again: the answer was given.
    AppState.WorkspaceClosing = 1;
    if (main)
        main->showMaximized();
    close();
}
