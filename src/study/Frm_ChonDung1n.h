#pragma once

#include <QWidget>

class ImageView;
class QLabel;
class QLineEdit;
class QPushButton;
class RichTextBox;
class ScaledLayout;
class TestRun;

// One choose-correct test of a run: the question, its picture, and the number
// of the choice the student thinks is right.
class Frm_ChonDung1n : public QWidget {
    Q_OBJECT
public:
    explicit Frm_ChonDung1n(QWidget *parent = nullptr);

    // The run whose test this window shows; the confirm button answers to it.
    void setRun(TestRun *run) { m_run = run; }

    QLabel *Label1;
    QLineEdit *Text_TTD;
    QLabel *Label2;
    RichTextBox *RTB_CauHoi;
    QLabel *Label3;
    ImageView *IEd_Hinh;
    QLabel *Label4;
    QLineEdit *MEB_CauDung;
    QLabel *Label5;
    QPushButton *Command1;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Command1_Click();
    void IEd_Hinh_Click();
    void RTB_CauHoi_Click();

    TestRun *m_run = nullptr;
    ScaledLayout *m_layout = nullptr;
};
