#pragma once

#include <QDialog>
#include <QPointer>

class FrmMain;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the system password or the password of the subject selected in the
// main window (AppState.PasswordKind) and grants or withdraws the rights there.
class Frm_MatKhau : public QDialog {
    Q_OBJECT
public:
    explicit Frm_MatKhau(QWidget *parent = nullptr);

    // The window whose rights the answer decides.
    void setMainWindow(FrmMain *main) { m_main = main; }

    QLabel *Label1;
    QLineEdit *Text_Password;
    QPushButton *Cmd_Ok;
    QPushButton *Cmd_Exit;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Cmd_Ok_Click();
    void Cmd_Exit_Click();
    bool systemPasswordAccepted(const QString &typed);
    bool subjectPasswordAccepted(const QString &typed);

    QPointer<FrmMain> m_main;
    bool m_answered = false;
};
