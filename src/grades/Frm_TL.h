#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QGroupBox;

// Asks, before the report is printed, how many frames the subject has (the
// final test's frame included) and which paper to print on. The answer goes to
// AppState.ReportFrameCount (-1 when cancelled, by "Huỷ" or the close box) and
// AppState.ReportPaper (1 for A4, 2 for A3).
class Frm_TL : public QDialog {
    Q_OBJECT
public:
    explicit Frm_TL(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Text1;
    QGroupBox *Frame1;
    QRadioButton *Option1;
    QLabel *Label2;
    QRadioButton *Option2;
    QLabel *Label3;
    QPushButton *Command1;
    QPushButton *Command2;

    // Offers a count in the box, selected so that typing replaces it.
    void offerCount(int frames);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Command1_Click();
    void Command2_Click();

    bool m_answered = false;
};
