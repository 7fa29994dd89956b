#pragma once

#include "RecordCursor.h"
#include "StudentList.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The student register: pages through the students, adds, changes, deletes and
// finds them, and takes in class lists. The only writer of the student table.
class FrmNhap_HS : public QDialog {
    Q_OBJECT
public:
    explicit FrmNhap_HS(QWidget *parent = nullptr);
    ~FrmNhap_HS() override;

    // With show, the current row into the boxes; without, every box emptied.
    void RecordDisplay(bool show);
    // Enables the first, previous, next and last buttons.
    void ShowHideCommand(bool first, bool previous, bool next, bool last);

    // The number of students the window counts (see the navigation buttons).
    int recordCount() const { return m_recordCount; }

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLineEdit *MEB_Nhap_HS;
    QLineEdit *Text1_Nhap_HS;
    QLineEdit *Text2_Nhap_HS;
    QLineEdit *Text3_nhap_HS;
    QCheckBox *Check1_Nhap_HS;
    QLineEdit *MEB1_nhap_HS;
    QPushButton *Cmd1_Nhap_HS;
    QPushButton *Cmd2_Nhap_HS;
    QPushButton *Cmd3_Nhap_HS;
    QPushButton *Cmd4_Nhap_HS;
    QPushButton *Cmd5_Nhap_HS;
    QPushButton *Cmd6_Nhap_HS;
    QPushButton *Command1;
    QPushButton *Cmd7_Nhap_HS;
    QPushButton *Cmd8_Nhap_HS;
    QPushButton *Cmd9_Nhap_HS;
    QPushButton *Cmd10_Nhap_HS;

    RecordCursor Data_Nhap_HS;

public slots:
    // Escape leaves the window as its close button does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void Check1_Nhap_HS_Click();
    void Cmd1_Nhap_HS_Click();
    void Cmd2_Nhap_HS_Click();
    void Cmd3_Nhap_HS_Click();
    void Cmd4_Nhap_HS_Click();
    void Cmd5_Nhap_HS_Click();
    void Cmd6_Nhap_HS_Click();
    void Command1_Click();
    void Cmd7_Nhap_HS_Click();
    void Cmd8_Nhap_HS_Click();
    void Cmd9_Nhap_HS_Click();
    void Cmd10_Nhap_HS_Click();

    // The student the boxes describe, as the register writes it.
    StudentRow entry() const;
    // Back to browsing on the last row (or on nothing, for an empty table).
    void browseLast();
    void setBrowsingButtons(bool on);
    // The plain-text rule on the name, class and course boxes; false when one is refused.
    bool confirmTexts();
    // Refuses a code no new owner may take, with its message; true when refused.
    bool refuseCode(qint32 code, bool checkStudents);

    // The boxes as the shown row filled them, to tell an edit not yet written.
    QStringList boxTexts() const;
    // Before paging away from the shown row: true when nothing typed would be
    // lost, or the teacher gives it up; false keeps the row and its edits.
    bool mayLeaveShownRow();

    int m_recordCount = 0;
    QStringList m_shownTexts;
};
