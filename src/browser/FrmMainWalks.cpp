/*
 * Turns clicks in the four hierarchy lists into the current position: the codes and names in
 * AppState, the status path and the contents of the next list. While Opt_Soanbai is checked, a
 * single click on a subject clears the position and asks for a password, and clicks further down
 * open the next list and select the option to work on. While Opt_HocTap is checked, double-clicks
 * walk the same levels, show purposes and diagrams on request, and end at the workspace window.
 * Both walks go from the top down, and a step relies on the codes and names left by the steps
 * above it.
 */
#include "FrmMain.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "Frm_MCML.h"
#include "Frm_ShowMucDich.h"
#include "Helpers.h"
#include "ImageView.h"
#include "Messages.h"
#include "RichTextBox.h"
#include "Windows.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

// The authoring walk (single clicks, keyboard moves) and the study walk (double-clicks).

namespace {

const QString statusPrefix = QStringLiteral("Bạn đang chọn:             ");
const QString pathSeparator = QStringLiteral(" \\ ");

// Gives an empty text when the list has no current row, so the isEmpty() tests of the callers
// cover that case too.
QString currentText(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->text() : QString();
}

} // namespace

// Levels run from 1 for subjects to 4 for frames; another number does nothing.
void FrmMain::listClick(int level)
{
    switch (level) {
    case 1:
        List_Mon_Click();
        break;
    case 2:
        List_Chuong_Click();
        break;
    case 3:
        List_Muc_Click();
        break;
    case 4:
        List_Lieu_Click();
        break;
    }
}

void FrmMain::listDblClick(int level)
{
    switch (level) {
    case 1:
        List_Mon_DblClick();
        break;
    case 2:
        List_Chuong_DblClick();
        break;
    case 3:
        List_Muc_DblClick();
        break;
    case 4:
        List_Lieu_DblClick();
        break;
    }
}

// Naming a subject drops the chapter, section and frame names, which belonged to the position
// before. An empty subject empties the status text as well, prefix included.
void FrmMain::showSubjectPath(const QString &subject)
{
    AppState.Ten_mon = subject;
    AppState.Ten_chuong_bai.clear();
    AppState.Ten_muc.clear();
    AppState.Ten_lieu.clear();
    setStatusText(subject.isEmpty() ? QString() : statusPrefix + subject);
}

void FrmMain::List_Mon_Click()
{
    hideCaptions();
    const QString name = currentText(List_Mon);
    if (name.isEmpty() || name == placeholder(1) || !Opt_Soanbai->isChecked())
        return;
    // The codes go to 0 before the password is asked, so nothing of the former subject stays
    // current meanwhile. GrantSubjectRights puts the path back from the current row of List_Mon.
    AppState.Ma_mon = 0;
    AppState.Ma_chuong_bai = 0;
    AppState.Ma_muc = 0;
    AppState.Ma_lieu = 0;
    // No subject is current until its password is given: the path names none.
    showSubjectPath(QString());
    for (QRadioButton *option : {Opt_Mon, Opt_Chuong, Opt_Muc, Opt_Lieu}) {
        option->setEnabled(false);
        unselectOption(option);
    }
    SSC_NhapHS->setEnabled(false);
    SSC_KiemTra->setEnabled(false);
    for (int level = 2; level <= 4; ++level)
        ClearHierarchyList(level);
    // Kind 1 asks for a subject password; SSC_KeySystem_Click passes 0 for the system password.
    askPassword(1, QStringLiteral("Bạn hãy vào mật khẩu của môn"));
}

void FrmMain::List_Chuong_Click()
{
    hideCaptions();
    // Set before the tests below, so the level follows the click even when the rest is skipped.
    AppState.SelectedLevel = 2;
    const QString name = currentText(List_Chuong);
    if (!Opt_Soanbai->isChecked() || name.isEmpty() || name == placeholder(2))
        return;
    // The row holds only a name, so the code is looked up by it. A field that does not convert to
    // a number gives 0.
    AppState.Ma_chuong_bai = qint16(ChapterField(name, 1).toInt());
    // With -1 the subject has sections: level 3 is filled and the frames wait for a click on a
    // section. With another value the chapter leads straight to its frames, and List_Muc is left
    // as it is.
    if (AppState.TheorySubject == -1) {
        List_Muc->setEnabled(true);
        ClearHierarchyList(3);
        ClearHierarchyList(4);
        List_Lieu->setEnabled(true);
        FillHierarchyList(3);
        selectOption(Opt_Muc);
        Opt_Lieu->setEnabled(false);
    } else {
        List_Lieu->setEnabled(true);
        ClearHierarchyList(4);
        FillHierarchyList(4);
        selectOption(Opt_Lieu);
    }
    // selectOption enables and checks the new option but does not disable the one left behind.
    Opt_Chuong->setEnabled(false);
}

void FrmMain::List_Muc_Click()
{
    AppState.SelectedLevel = 3;
    hideCaptions();
    const QString name = currentText(List_Muc);
    if (!Opt_Soanbai->isChecked() || name.isEmpty() || name == placeholder(3))
        return;
    AppState.Ma_muc = qint16(SectionField(name, 1).toInt());
    Opt_Muc->setEnabled(false);
    List_Lieu->setEnabled(true);
    selectOption(Opt_Lieu);
    ClearHierarchyList(4);
    FillHierarchyList(4);
}

void FrmMain::List_Lieu_Click()
{
    AppState.SelectedLevel = 4;
    hideCaptions();
    if (!Opt_Soanbai->isChecked())
        return;
    // No level option selected tells the node editor that a frame is selected.
    for (QRadioButton *option : {Opt_Mon, Opt_Chuong, Opt_Muc, Opt_Lieu}) {
        option->setEnabled(false);
        unselectOption(option);
    }
    // This test comes after the options are cleared, so a click on the placeholder row also leaves
    // no level option selected, while Ma_lieu keeps its value.
    const QString name = currentText(List_Lieu);
    if (name.isEmpty() || name == placeholder(4))
        return;
    AppState.Ma_lieu = qint16(FrameField(name, 1).toInt());
}

void FrmMain::showPurpose(const QString &caption, const QString &purpose, const QString &none,
                          const QString &noneTitle)
{
    if (purpose.isEmpty()) {
        Messages::notice(none, noneTitle);
        return;
    }
    auto *viewer = Windows::get<Frm_ShowMucDich>();
    viewer->setWindowTitle(caption);
    viewer->RTB_MucDich->setTextRTF(purpose);
    Modal::show(viewer);
}

void FrmMain::showDiagram(const QString &caption, const QString &file, const QString &shownName)
{
    auto *viewer = Windows::get<Frm_MCML>();
    viewer->setWindowTitle(caption);
    const int error = TrapPicture(shownName, [&] {
        viewer->IEd_MCML->setImage(file);
        viewer->IEd_MCML->display();
    });
    // Only a missing file closes the viewer; after success or another error number it is shown.
    // The picture is loaded from file, while shownName goes only to TrapPicture.
    if (error != ErrorNumber::FileNotFound)
        Modal::show(viewer);
    else
        viewer->close();
}

void FrmMain::List_Mon_DblClick()
{
    hideCaptions();
    const QString name = currentText(List_Mon);
    // While authoring, the click has asked for the subject's password, and an
    // accepted one made it current with its path: clearing the codes here
    // would put new chapters under no subject.
    if (name.isEmpty() || name == placeholder(1) || !Opt_HocTap->isChecked())
        return;
    // The four codes are dropped with the old path, so no chapter of the former subject is current
    // when Frm_KTMaHS opens.
    AppState.Ma_mon = 0;
    AppState.Ma_chuong_bai = 0;
    AppState.Ma_muc = 0;
    AppState.Ma_lieu = 0;
    showSubjectPath(name);
    // The walk opens the lower lists again one by one, the chapters at sign-in.
    for (int level = 2; level <= 4; ++level) {
        ClearHierarchyList(level);
        listOf(level)->setEnabled(false);
    }
    Modal::show(Windows::touch(QStringLiteral("Frm_KTMaHS")));
}

void FrmMain::List_Chuong_DblClick()
{
    hideCaptions();
    const QString name = currentText(List_Chuong);
    // Name and path are set before the mode test, so a double-click while authoring refreshes them
    // and then stops.
    AppState.Ten_chuong_bai = name;
    setStatusText(statusPrefix + AppState.Ten_mon + pathSeparator + name);
    if (!Opt_HocTap->isChecked() || name.isEmpty() || name == placeholder(2))
        return;
    AppState.Ma_chuong_bai = qint16(ChapterField(name, 1).toInt());
    // Check2 asks for the purpose (field 3) and Check for the diagram (field 2); with both
    // checked, the purpose comes first.
    if (Check2->isChecked())
        showPurpose(QStringLiteral("Mục đích chương"), ChapterField(name, 3).toString(),
                    QStringLiteral("Chương này chưa có mục đích chương hãy chọn OK để tiếp tục !"),
                    QStringLiteral("Chưa có mục đích chương"));
    if (Check->isChecked()) {
        const QString diagram = ChapterField(name, 2).toString();
        if (diagram.isEmpty())
            Messages::notice(QStringLiteral("Chương này chưa có sơ đồ hãy chọn OK để tiếp tục !"),
                             QStringLiteral("Chưa có sơ đồ chương bài"));
        else
            showDiagram(QStringLiteral("Sơ đồ chương"), FileNameOf(diagram), FileNameOf(diagram).trimmed());
    }
    // Both lists are emptied whatever the kind of subject, so rows of the chapter opened before do
    // not stay beside the new ones.
    ClearHierarchyList(3);
    ClearHierarchyList(4);
    if (AppState.TheorySubject == -1) {
        List_Muc->setEnabled(true);
        FillHierarchyList(3);
    } else {
        List_Lieu->setEnabled(true);
        FillHierarchyList(4);
    }
}

void FrmMain::List_Muc_DblClick()
{
    hideCaptions();
    const QString name = currentText(List_Muc);
    AppState.Ten_muc = name;
    // The path is built afresh from the names in AppState, not added to the text shown, so opening
    // a second section replaces the first.
    setStatusText(statusPrefix + AppState.Ten_mon + pathSeparator + AppState.Ten_chuong_bai + pathSeparator + name);
    if (!Opt_HocTap->isChecked() || name.isEmpty() || name == placeholder(3))
        return;
    AppState.Ma_muc = qint16(SectionField(name, 1).toInt());
    if (Check2->isChecked())
        showPurpose(QStringLiteral("Mục đích mục"), SectionField(name, 3).toString(),
                    QStringLiteral("Mục này chưa có mục đích hãy chọn OK để tiếp tục !"),
                    QStringLiteral("Chưa có mục đích mục"));
    if (Check->isChecked()) {
        const QString diagram = SectionField(name, 2).toString();
        if (diagram.isEmpty())
            Messages::notice(QStringLiteral("Mục này chưa có sơ đồ hãy chọn OK để tiếp tục !"),
                             QStringLiteral("Chưa có sơ đồ mục"));
        else
            showDiagram(QStringLiteral("Sơ đồ mục"), FileNameOf(diagram), FileNameOf(diagram).trimmed());
    }
    List_Lieu->setEnabled(true);
    ClearHierarchyList(4);
    FillHierarchyList(4);
}

void FrmMain::List_Lieu_DblClick()
{
    hideCaptions();
    const QString name = currentText(List_Lieu);
    AppState.Ten_lieu = name;
    setStatusText(statusPrefix + AppState.Ten_mon + pathSeparator + AppState.Ten_chuong_bai + pathSeparator
                  + AppState.Ten_muc + pathSeparator + name);
    if (!Opt_HocTap->isChecked() || name.isEmpty() || name == placeholder(4))
        return;
    AppState.Ma_lieu = qint16(FrameField(name, 1).toInt());
    // The frame diagram is one fixed file, not a field of the frame as with chapters and sections.
    if (Check->isChecked())
        showDiagram(QStringLiteral("Sơ đồ liều"), QStringLiteral("Sodolieu.bmp"), QStringLiteral(" sodolieu.bmp "));
    // The workspace is reached first, so that a workspace that cannot open
    // leaves the main window where it was.
    QWidget *workspace = Windows::touch(QStringLiteral("MDISoanBai"));
    showMinimized();
    // The path was completed above, so the title names the frame just opened.
    workspace->setWindowTitle(statusText());
    // A student sees only the study toolbar.
    if (QWidget *authoringToolbar = workspace->findChild<QWidget *>(QStringLiteral("Picture1")))
        authoringToolbar->hide();
    // The node editor ends at the same window from openFrame, where it hides Picture2 instead.
    workspace->show();
}
