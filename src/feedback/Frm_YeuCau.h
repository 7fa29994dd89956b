#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class RichTextBox;

// The request window: the signed-in student writes, and may later change, one
// request to the teacher for the subject being studied.
class Frm_YeuCau : public QDialog {
    Q_OBJECT
public:
    explicit Frm_YeuCau(QWidget *parent = nullptr);

    QLabel *Label2;
    RichTextBox *RichTextBox1;
    QLabel *Label1;
    QLineEdit *Text1;
    QPushButton *Command2;
    QPushButton *Command1;
    QPushButton *Cmd_Font;

private:
    void Form_Load();
    void Command2_Click();
};
