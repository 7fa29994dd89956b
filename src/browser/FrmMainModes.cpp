#include "FrmMain.h"

#include "AppState.h"
#include "Frm_MatKhau.h"
#include "HoverCaption.h"
#include "Messages.h"
#include "Windows.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

// The two working modes, and the rights the passwords grant on the main window.

void FrmMain::selectOption(QRadioButton *option)
{
    option->setEnabled(true);
    option->setChecked(true);
}

void FrmMain::unselectOption(QRadioButton *option)
{
    // An exclusive group keeps one option checked; lift that while unchecking.
    m_levelOptions->setExclusive(false);
    option->setChecked(false);
    m_levelOptions->setExclusive(true);
}

void FrmMain::HideDel()
{
    for (QRadioButton *option : {Opt_Mon, Opt_Chuong, Opt_Muc, Opt_Lieu}) {
        unselectOption(option);
        option->setEnabled(false);
    }
    for (QToolButton *button : {SSC_New, SSC_Sua, SSC_Delete, SSC_MatKhau})
        button->setEnabled(false);
}

void FrmMain::LockAuthoring()
{
    for (QRadioButton *option : {Opt_Chuong, Opt_Muc, Opt_Lieu}) {
        unselectOption(option);
        option->setEnabled(false);
    }
    for (QToolButton *button : {SSC_New, SSC_Sua, SSC_Delete, SSC_MatKhau, SSC_XemYC, SSC_NhapHS, SSC_KiemTra})
        button->setEnabled(false);
    SSC_XemYC->hide();
    for (int level = 2; level <= 4; ++level) {
        ClearHierarchyList(level);
        listOf(level)->setEnabled(false);
    }
}

void FrmMain::GrantSystemRights()
{
    selectOption(Opt_Mon);
    for (QRadioButton *option : {Opt_Chuong, Opt_Muc, Opt_Lieu})
        option->setEnabled(false);
    for (QToolButton *button : {SSC_New, SSC_Sua, SSC_Delete, SSC_MatKhau, SSC_XemYC, SSC_NhapHS})
        button->setEnabled(true);
    // The data copy works on whole files: only the system password opens it.
    SSC_XemYC->show();
    // The course check works on one subject: none is current now.
    SSC_KiemTra->setEnabled(false);
    // Subject-level work shows no lower lists, whatever was open before.
    for (int level = 2; level <= 4; ++level) {
        ClearHierarchyList(level);
        listOf(level)->setEnabled(false);
    }
}

void FrmMain::GrantSubjectRights()
{
    // The status path names the subject whose codes are now current.
    if (const QListWidgetItem *subject = List_Mon->currentItem())
        showSubjectPath(subject->text());
    Opt_Mon->setEnabled(false);
    selectOption(Opt_Chuong);
    Opt_Muc->setEnabled(false);
    Opt_Lieu->setEnabled(false);
    for (QToolButton *button : {SSC_New, SSC_Sua, SSC_Delete, SSC_MatKhau, SSC_XemYC, SSC_KiemTra})
        button->setEnabled(true);
    SSC_XemYC->hide();
    List_Chuong->setEnabled(true);
    ClearHierarchyList(2);
    // The section list opens only with a chapter of a theory subject, not
    // with the one left open by the subject before.
    List_Muc->setEnabled(false);
    List_Lieu->setEnabled(true);
    FillHierarchyList(2);
}

// A subject list with no line at all (not even "none yet") is one the start
// could not read: the server was down or the file missing. Choosing a mode
// reads it again, so that a computer started before its server works once the
// server is there, without a restart.
void FrmMain::ReadSubjectsIfUnread()
{
    if (m_subjectsReadAtStart && List_Mon->count() == 0)
        FillHierarchyList(1);
}

void FrmMain::Opt_HocTap_Click()
{
    AppState.AuthoringMode = 0;
    ReadSubjectsIfUnread();
    setStatusText(QString());
    for (QRadioButton *option : {Opt_Mon, Opt_Chuong, Opt_Muc, Opt_Lieu}) {
        option->setEnabled(false);
        unselectOption(option);
    }
    for (QToolButton *button : {SSC_New, SSC_Sua, SSC_Delete, SSC_MatKhau, SSC_XemYC, SSC_NhapHS, SSC_KiemTra})
        button->setEnabled(false);
    SSC_XemYC->hide();
    for (int level = 2; level <= 4; ++level) {
        ClearHierarchyList(level);
        listOf(level)->setEnabled(false);
    }
}

void FrmMain::Opt_Soanbai_Click()
{
    AppState.AuthoringMode = 1;
    ReadSubjectsIfUnread();
    setStatusText(QString());
    for (int level = 2; level <= 4; ++level) {
        ClearHierarchyList(level);
        listOf(level)->setEnabled(false);
    }
}

void FrmMain::askPassword(int kind, const QString &prompt)
{
    auto *dialog = Windows::get<Frm_MatKhau>();
    dialog->setMainWindow(this);
    dialog->Label1->setText(prompt);
    dialog->Text_Password->setText(QString());
    AppState.PasswordKind = qint16(kind);
    Modal::show(dialog);
}

void FrmMain::SSC_KeySystem_Click()
{
    HideHoverCaption(this, QStringLiteral("Label7"));
    if (!Opt_Soanbai->isChecked())
        return;
    for (int level = 2; level <= 4; ++level)
        ClearHierarchyList(level);
    askPassword(0, QStringLiteral("Bạn hãy cho biết mật khẩu hệ thống"));
}
