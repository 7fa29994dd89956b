/*
 * Leads the user through a password change with one label and one text box whose meaning changes
 * from step to step. Command1 checks the current password, then gives its place to Command3, which
 * serves both entries of the new one and tells them apart by m_confirming. The cursor is bound
 * once by load() and placed by findPasswordRow; the final write goes to that same row, so nothing
 * may move it in between.
 */
#include "Frm_ChangePassWord.h"

#include "AccessibleNames.h"
#include "AppState.h"
#include "ErrorTrap.h"
#include "Helpers.h"
#include "MaskedEntry.h"
#include "Messages.h"
#include "Password.h"
#include "PasswordWrite.h"
#include "PlainTextBox.h"
#include "Store.h"
#include "Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The position of the password in the cursor's columns.
constexpr int passwordColumn = 0;

} // namespace

// With the password abc in force, typing "abc/" chops to abc, matches and gives null, which
// removes the password. When the part before the slash does not match, the slash counts as an
// ordinary character and the whole text is converted.
QString NewPasswordValue(const QString &typed, const QString &current)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.endsWith(QLatin1Char('/')) && PasswordMatches(trimmed.chopped(1), current))
        return QString();
    return PasswordStoredForm(trimmed);
}

bool NewPasswordsAgree(const QString &first, const QString &second)
{
    // Inner spaces and case do count: "pass " and "pass" agree, "Pass" and "pass" do not.
    return first.trimmed() == second.trimmed();
}

Frm_ChangePassWord::Frm_ChangePassWord(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(this)), Text1(new QLineEdit(this)), Command1(new QPushButton(QStringLiteral("Đồng ý"), this)),
      Command3(new QPushButton(QStringLiteral("Đồng ý"), this)), Command2(new QPushButton(QStringLiteral("Huỷ bỏ"), this))
{
    setObjectName(QStringLiteral("Frm_ChangePassWord"));
    setWindowTitle(QStringLiteral("Thay đổi mật khẩu"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2->setObjectName(QStringLiteral("Command2"));
    MaskEntryWithX(Text1);
    PlainTextBox::keepStorable(Text1);
    Command1->setDefault(true);
    Command2->setAutoDefault(false);

    Twips::place(Label1, 240, 180, 4200, 285);
    Twips::place(Text1, 240, 540, 4200, 345);
    Twips::place(Command1, 840, 1140, 1335, 405);
    // Same place and caption as Command1. Only one of the two is visible at a time, so to the user
    // it looks like a single button.
    Twips::place(Command3, 840, 1140, 1335, 405);
    Twips::place(Command2, 2520, 1140, 1335, 405);
    Twips::resize(this, 4680, 1800);
    setFixedSize(size());
    NameControls(this);

    connect(Command1, &QPushButton::clicked, this, [this] { Trap([this] { Command1_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { Trap([this] { Command3_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { Trap([this] { Command2_Click(); }); });
    // Trapped like the handlers, so that a failure to open the data does not leave the constructor
    // as an exception.
    Trap([this] { load(); });
}

void Frm_ChangePassWord::load()
{
    CenterForm(this);
    Command3->hide();
    // The kind is fixed here for the life of the dialog. Kind 1 is the subject's password; any
    // other value means the system's.
    m_subject = AppState.PasswordKind == 1;
    if (m_subject) {
        Label1->setText(QStringLiteral("Bạn hãy vào mật khẩu môn"));
        AppState.Sql = Query::wholeTable(AppState.TableMon);
        // The password has to stay the first column in both queries, as passwordColumn is 0 for
        // either. Ma_mon is fetched for the search in findPasswordRow.
        AppState.Sql.columns = QStringLiteral("Mat_khau_mon, Ma_mon");
    } else {
        Label1->setText(QStringLiteral("Bạn hãy vào mật khẩu hệ thống"));
        AppState.Sql = Query::wholeTable(QStringLiteral("QLHeThong"));
        AppState.Sql.columns = QStringLiteral("Mat_khau_he_thong");
    }
    BindRecordSource(Data, AppState.Sql);
}

bool Frm_ChangePassWord::findPasswordRow()
{
    if (m_subject) {
        Data.findFirst({{QStringLiteral("Ma_mon"), AppState.Ma_mon}});
        return !Data.noMatch();
    }
    // The system password lives in the table's only row; an empty table fails
    // here with the error box, as there is nothing to change.
    Data.moveFirst();
    Data.text(passwordColumn);
    return true;
}

void Frm_ChangePassWord::Command1_Click()
{
    // Reads the data afresh before the row is sought, so the comparison uses the password as
    // stored now.
    Data.refresh();
    QString typed = Text1->text();
    Text1->setText(QString());
    bool matches = false;
    // A subject that is not found leaves matches false and ends with the same notice as a wrong
    // password.
    if (findPasswordRow()) {
        const QString stored = Data.text(passwordColumn);
        // A password not yet set lets any entry through to setting one.
        matches = stored.isEmpty() || PasswordMatches(typed, stored);
    }
    WipeText(typed);
    if (!matches) {
        Messages::notice(QStringLiteral("Bạn vào mật khẩu sai"), QStringLiteral("Sai Mật khẩu"));
        // There is no second try: one wrong entry closes the dialog.
        close();
        return;
    }
    Command1->hide();
    askNewPassword();
    Command3->show();
    // The default passes to the visible button, so that Enter keeps working in the later steps.
    Command3->setDefault(true);
}

void Frm_ChangePassWord::askNewPassword()
{
    // Also the way back after a refused or mismatched entry: the next text counts as the first of
    // the two again.
    m_confirming = false;
    Text1->setText(QString());
    Label1->setText(m_subject ? QStringLiteral("Bạn hãy cho mật khẩu mới") : QStringLiteral("Bạn hãy cho mật khẩu HT mới"));
    Text1->setFocus();
}

void Frm_ChangePassWord::Command3_Click()
{
    QString typed = Text1->text();
    Text1->setText(QString());
    if (!m_confirming) {
        // A character the database cannot keep would make several passwords one.
        if (!PlainTextBox::confirmStorable(typed)) {
            WipeText(typed);
            askNewPassword();
            return;
        }
        // A mistyped new password would lock its owner out: it is asked for twice.
        m_newPassword = typed;
        WipeText(typed);
        m_confirming = true;
        Label1->setText(m_subject ? QStringLiteral("Bạn hãy vào lại mật khẩu mới")
                                  : QStringLiteral("Bạn hãy vào lại mật khẩu HT mới"));
        Text1->setFocus();
        return;
    }
    const bool agree = NewPasswordsAgree(m_newPassword, typed);
    WipeText(typed);
    if (!agree) {
        WipeText(m_newPassword);
        Messages::notice(QStringLiteral("Hai lần vào mật khẩu mới không giống nhau: mật khẩu chưa được thay đổi. "
                                        "Bạn hãy cho lại mật khẩu mới."),
                         QStringLiteral("Mật khẩu mới không khớp"));
        askNewPassword();
        return;
    }
    QString value;
    try {
        // The cursor still stands on the row found in the first step, so this is the current
        // password that the slash form is compared with. Reading it may throw, and the kept
        // password is wiped in that case too.
        value = NewPasswordValue(m_newPassword, Data.text(passwordColumn));
    } catch (...) {
        WipeText(m_newPassword);
        throw;
    }
    WipeText(m_newPassword);
    WritePassword(Store::of(AppState.DatabaseName), Data, passwordColumn, value);
    close();
}

void Frm_ChangePassWord::Command2_Click()
{
    close();
}

void Frm_ChangePassWord::reject()
{
    // Escape arrives here. Closing, where QDialog would merely hide, makes closeEvent run, which
    // wipes the kept password and closes the cursor.
    Trap([this] { Command2_Click(); });
}

void Frm_ChangePassWord::closeEvent(QCloseEvent *event)
{
    // However the dialog closes, nothing more is written.
    WipeText(m_newPassword);
    Data.close();
    // The handler of QDialog is passed over on purpose: it calls reject(), which here closes the
    // dialog again.
    QWidget::closeEvent(event);
}
