#pragma once

#include "RecordCursor.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Changes the password of the kind last asked for (AppState.PasswordKind): the
// system password, or the password of the current subject (AppState.Ma_mon).
// First the current password, then the new one, twice.
class Frm_ChangePassWord : public QDialog {
    Q_OBJECT
public:
    explicit Frm_ChangePassWord(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command3;
    QPushButton *Command2;
    RecordCursor Data;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    // Puts Data on the row whose password changes; false when there is none.
    bool findPasswordRow();
    // The second step: the new password, then the same again.
    void askNewPassword();

    bool m_subject = false;
    bool m_confirming = false;
    QString m_newPassword;
};

// The value to store for the new password typed in the second step: Null
// (a null QString) when it is empty or is the current password followed by
// "/", otherwise the hash form.
QString NewPasswordValue(const QString &typed, const QString &current);

// Whether the new password typed the second time is the one typed the first
// time (outer spaces do not count, as they are not kept).
bool NewPasswordsAgree(const QString &first, const QString &second);
