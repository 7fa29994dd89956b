#pragma once

#include <QPointer>
#include <QWidget>

class Frm_KiemTra;
class QLabel;
class QLineEdit;
class QPushButton;

// The search dialog of the test editor: a test of the frame is brought back into
// its panel by its number.
class Frm_TimKT : public QWidget {
    Q_OBJECT
public:
    explicit Frm_TimKT(Frm_KiemTra &editor);

    QLabel *Label1;
    QLineEdit *MaskEdBox1;
    QPushButton *Command1;
    QPushButton *Command2;

protected:
    // It closes only through its two buttons.
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();

    QPointer<Frm_KiemTra> m_editor;
};
