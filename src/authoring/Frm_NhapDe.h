#pragma once

#include "QuestionBank.h"
#include "TestQueries.h"

#include <QDialog>

class BankQuestionsModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Brings a question bank (Aiken, GIFT or Moodle XML) into a frame's tests:
// shows first each question and the test it becomes, or why it is left out,
// and writes the accepted ones, all at once, only when the teacher confirms.
class Frm_NhapDe : public QDialog {
    Q_OBJECT
public:
    explicit Frm_NhapDe(const FrameCodes &frame, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Text_TenTep;
    QPushButton *Cmd_ChonTep;
    QPushButton *Cmd_XemTruoc;
    QLabel *Label2;
    QTableView *Grid_CauHoi;
    QPushButton *Cmd_NhapVao;
    QPushButton *Cmd_Dong;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Cmd_ChonTep_Click();
    void Cmd_XemTruoc_Click();
    void Cmd_NhapVao_Click();
    void showBank();

    FrameCodes m_frame;
    BankQuestionsModel *m_questions;
    QuestionBank::Bank m_bank;
};
