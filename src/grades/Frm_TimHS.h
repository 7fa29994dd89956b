#pragma once

#include "StudentSearch.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class StudentHitsModel;

// Finds students of the register by name, by code or by any part of the name,
// lists them and puts the register on the one chosen. Works on the register's
// own cursor (AppState.StudentCursor) and never writes.
class Frm_TimHS : public QDialog {
    Q_OBJECT
public:
    explicit Frm_TimHS(QWidget *parent = nullptr);

    // The rows the grid always has room for; more matches make it longer.
    static constexpr int GridRows = 99;

    QGroupBox *Frame1;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QRadioButton *Option3;
    QLabel *Label1;
    QLineEdit *Text1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QLabel *Label2;
    QTableView *Grid1;

public slots:
    // Escape leaves the window as its close button does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Option_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // Puts the register's cursor on the student with the code and leaves.
    void leaveOn(qint32 code, bool fillBoxes);

    StudentHitsModel *m_hits;
    bool m_left = false;
};
