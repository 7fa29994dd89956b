#pragma once

#include "CourseCheck.h"
#include "RecordCursor.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

// The course check of the subject being authored ("Kiểm tra môn học"): a line
// for every problem that would stop a student, and a double-click on a line
// opens its node for editing from the main window's lists.
class Frm_KiemTraMon : public QWidget {
    Q_OBJECT
public:
    explicit Frm_KiemTraMon(QWidget *parent = nullptr);

    QLabel *Label1;
    QListWidget *List1;
    QPushButton *Command1;
    QPushButton *Command2;
    RecordCursor Data;

    const std::vector<CourseProblem> &problems() const { return m_problems; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Checks the subject AppState names and lists what it finds.
    void Command1_Click();
    void openLine(int row);

    SubjectOutline m_outline;
    std::vector<CourseProblem> m_problems;
};
