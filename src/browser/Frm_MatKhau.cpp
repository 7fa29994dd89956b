/*
 * Asks for the system password or that of the selected subject and passes the outcome to the main
 * window, which grants rights or locks authoring. Cmd_Ok_Click picks the check by
 * AppState.PasswordKind, and both checks read their data through m_main. m_answered tells
 * closeEvent whether an outcome was already delivered; if not, closing counts as cancelling.
 */
#include "Frm_MatKhau.h"

#include "AccessibleNames.h"
#include "AppError.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "FrmMain.h"
#include "Helpers.h"
#include "MaskedEntry.h"
#include "Messages.h"
#include "Password.h"
#include "PlainTextBox.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

Frm_MatKhau::Frm_MatKhau(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(this)), Text_Password(new QLineEdit(this)),
      Cmd_Ok(new QPushButton(QStringLiteral("Đồng ý"), this)), Cmd_Exit(new QPushButton(QStringLiteral("Huỷ bỏ"), this))
{
    setObjectName(QStringLiteral("Frm_MatKhau"));
    setWindowTitle(QStringLiteral("Mật khẩu"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text_Password->setObjectName(QStringLiteral("Text_Password"));
    Cmd_Ok->setObjectName(QStringLiteral("Cmd_Ok"));
    Cmd_Exit->setObjectName(QStringLiteral("Cmd_Exit"));
    MaskEntryWithX(Text_Password);
    PlainTextBox::keepStorable(Text_Password);
    Cmd_Ok->setDefault(true);
    Cmd_Exit->setAutoDefault(false);

    Twips::place(Label1, 240, 180, 4200, 285);
    Twips::place(Text_Password, 240, 540, 4200, 345);
    Twips::place(Cmd_Ok, 840, 1140, 1335, 405);
    Twips::place(Cmd_Exit, 2520, 1140, 1335, 405);
    Twips::resize(this, 4680, 1800);
    setFixedSize(size());
    NameControls(this);

    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_Ok_Click(); }); });
    connect(Cmd_Exit, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_Exit_Click(); }); });
    Trap([this] { CenterForm(this); });
}

// A correct password is not enough: AppState.AuthoringMode must be 1 too. The check borrows the
// main window's cursor and closes it when done.
bool Frm_MatKhau::systemPasswordAccepted(const QString &typed)
{
    RecordCursor &cursor = m_main->Data_CacBang;
    AppState.Sql = Query::wholeTable(QStringLiteral("QLHeThong"));
    AppState.Sql.columns = QStringLiteral("Mat_khau_he_thong");
    BindRecordSource(cursor, AppState.Sql);
    // The table holds one row; with none there is nothing to check against.
    const QString stored = cursor.text(0);
    const bool accepted = AppState.AuthoringMode == 1 && PasswordMatches(typed, stored);
    cursor.close();
    return accepted;
}

// Looks the subject up by the name shown in the list; the last argument of LookupField picks the
// field: 1 the code, 2 the theory flag, 3 the password. AppState.Ma_mon changes only after a
// match, so a refused entry leaves the earlier subject current.
bool Frm_MatKhau::subjectPasswordAccepted(const QString &typed)
{
    AppState.SelectedLevel = 1;
    const QListWidgetItem *item = m_main->List_Mon->currentItem();
    if (!item)
        return false;
    const QString name = item->text();
    // A subject that cannot be found again has no password to match.
    const QVariant code = m_main->LookupField(1, name, 1);
    if (code.isNull())
        return false;
    if (!PasswordMatches(typed, m_main->LookupField(1, name, 3).toString()))
        return false;
    AppState.Ma_mon = qint16(code.toInt());
    if (m_main->LookupField(1, name, 2).toBool())
        AppState.TheorySubject = -1;
    return true;
}

void Frm_MatKhau::Cmd_Ok_Click()
{
    if (!m_main)
        throw AppError(ErrorNumber::WindowUnavailable, QStringLiteral("Cửa sổ chính chưa được mở"));
    // Cleared for each attempt; only an accepted theory subject sets it to -1.
    AppState.TheorySubject = 0;
    QString typed = Text_Password->text();
    Text_Password->setText(QString());
    const bool system = AppState.PasswordKind == 0;
    bool accepted = false;
    // If the check throws, the entry is wiped and the dialog stays open without an answer.
    try {
        accepted = system ? systemPasswordAccepted(typed) : subjectPasswordAccepted(typed);
    } catch (...) {
        WipeText(typed);
        throw;
    }
    WipeText(typed);
    if (accepted) {
        if (system)
            m_main->GrantSystemRights();
        else
            m_main->GrantSubjectRights();
    } else {
        Messages::notice(QStringLiteral("Bạn không nhớ mật khẩu !"),
                         system ? QStringLiteral("Nhầm mật khẩu hệ thống") : QStringLiteral("Nhầm mật khẩu"));
        m_main->LockAuthoring();
    }
    // Must come before close(): otherwise closeEvent would lock authoring and undo the rights just
    // granted.
    m_answered = true;
    close();
}

void Frm_MatKhau::Cmd_Exit_Click()
{
    if (m_main)
        m_main->LockAuthoring();
    m_answered = true;
    close();
}

// Escape counts as Cancel and locks authoring.
void Frm_MatKhau::reject()
{
    Trap([this] { Cmd_Exit_Click(); });
}

void Frm_MatKhau::closeEvent(QCloseEvent *event)
{
    // Leaving the dialog without an answer counts as cancelling it.
    if (!m_answered)
        Trap([this] {
            m_answered = true;
            if (m_main)
                m_main->LockAuthoring();
        });
    // Not the dialog's own close step, which would cancel once more.
    QWidget::closeEvent(event);
}

// A dialog shown again starts unanswered, so that closing it locks authoring even if an earlier
// round was answered.
void Frm_MatKhau::showEvent(QShowEvent *event)
{
    m_answered = false;
    QDialog::showEvent(event);
}
