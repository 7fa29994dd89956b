#include "StudyCommands.h"

#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "FrameRow.h"
#include "Frm_HienHinhHoc.h"
#include "Helpers.h"
#include "ImageView.h"
#include "Messages.h"
#include "RichTextBox.h"
#include "TestRun.h"
#include "Windows.h"
#include "Workspace.h"
#include "WorkspaceCommands.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <optional>

namespace {

// The frame's text, to read but not to change; closing it saves nothing.
void SSCommand1_Click(Workspace &workspace)
{
    workspace.Label6->hide();
    QWidget *window = Windows::touch(QStringLiteral("Frm_NDLieu"));
    // A student reads the frame: the authoring caption does not belong here,
    // the frame's name does, in the title bar and for a screen reader.
    const QString name = AppState.Ten_lieu.trimmed();
    const QString title = name.isEmpty() ? QStringLiteral("Nội dung liều") : QStringLiteral("Nội dung liều: ") + name;
    window->setWindowTitle(title);
    window->setAccessibleName(title);
    workspace.showChild(window)->setWindowTitle(title);
    const std::optional<StoredFrame> stored = ReadFrameRow(workspace.Data, AppState.DatabaseName, CurrentFrameCodes());
    auto *content = window->findChild<RichTextBox *>(QStringLiteral("RTB_NoiDung"));
    if (!content)
        throw AppError(ErrorNumber::WindowUnavailable, QStringLiteral("Cửa sổ Frm_NDLieu không có ô nội dung"));
    content->setRtfBytes(stored ? stored->content : QByteArray());
    content->document()->setModified(false);
    content->setLocked(true);
}

// The frame's picture. A picture that cannot be shown names its file and the
// program's folder, where it should be copied.
void SSCommand2_Click(Workspace &workspace)
{
    workspace.Label6->hide();
    std::optional<StoredFrame> stored;
    try {
        stored = ReadFrameRow(workspace.Data, AppState.DatabaseName, CurrentFrameCodes());
    } catch (const AppError &e) {
        ShowMissingFile(e.description(), QString());
        return;
    }
    const QString picture = stored ? stored->picture : QString();
    if (picture.isEmpty()) {
        Messages::notice(QStringLiteral("Liều học này không có hình bạn thông cảm !\n"
                                        "           Bạn hãy chọn OK để tiếp tục                   "));
        return;
    }
    const QString fileName = FileNameOf(picture);
    auto *window = Windows::get<Frm_HienHinhHoc>();
    const int error = TrapPicture(fileName.trimmed(), [&] {
        window->IEd_Hinhhoc->setImage(fileName);
        window->IEd_Hinhhoc->display();
    });
    if (error == ErrorNumber::FileNotFound) {
        window->close();
        return;
    }
    workspace.showChild(window);
    window->setWindowTitle(QString());
}

// The frame's tests. The run belongs to the workspace and ends with it.
void SSCommand3_Click(Workspace &workspace)
{
    auto *run = workspace.findChild<TestRun *>();
    if (!run)
        run = new TestRun(&workspace);
    run->Start();
}

} // namespace

void RegisterStudyCommands()
{
    WorkspaceCommands::setHandler(QStringLiteral("SSCommand1"), SSCommand1_Click);
    WorkspaceCommands::setHandler(QStringLiteral("SSCommand2"), SSCommand2_Click);
    WorkspaceCommands::setHandler(QStringLiteral("SSCommand3"), SSCommand3_Click);
}
