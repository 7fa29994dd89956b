#pragma once

#include "Workspace.h"

#include <QString>

class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QRadioButton;
class QStatusBar;
class QToolButton;

// The workspace in which one frame is worked on: a multiple-document window
// holding the frame's child windows, with one toolbar per working mode
// (Picture1 for authoring, Picture2 for study). Exactly one toolbar is visible:
// whoever opens the workspace hides the other one.
class MDISoanBai : public Workspace {
    Q_OBJECT
public:
    explicit MDISoanBai(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_area; }

    // Shows a child window inside the workspace (wrapped in its frame on first
    // showing), brings it forward and activates it. The child's closing rule is
    // its own close event; closing the frame closes the child.
    QMdiSubWindow *showChild(QWidget *child) override;
    // The frame around a child window, or nullptr when it is not shown here.
    QMdiSubWindow *frameOf(QWidget *child) const;
    // Closes a child window by name if it is loaded, running its closing rule.
    void closeChild(const QString &name);

    // Closes FrmSoanHinh, Frm_HienHinhHoc, Frm_KiemTra and Frm_NDLieu, in that
    // order; a window that is not open is skipped.
    void UnloadWindow();

    // The four arrangements of the child windows.
    void cascade();
    void tileHorizontally(); // one above the other
    void tileVertically();   // side by side
    void arrangeIcons();     // minimised children lined up along the bottom

    // Authoring toolbar (Picture1, with Workspace)
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QToolButton *SSC_Open1 = nullptr;
    QToolButton *SSC_Open2 = nullptr;
    QToolButton *SSC_Open3 = nullptr;
    QToolButton *SSC_Open4 = nullptr;
    QToolButton *SSC_Open5 = nullptr;
    QToolButton *SSCommand10 = nullptr;
    QToolButton *SSC_Sap1 = nullptr;
    QToolButton *SSC_Sap2 = nullptr;
    QToolButton *SSC_Sap3 = nullptr;
    QToolButton *SSC_Sap4 = nullptr;
    QFrame *Picture_KT = nullptr;
    QRadioButton *Opt_KT1 = nullptr;
    QRadioButton *Opt_KT3 = nullptr;
    QRadioButton *Opt_KT4 = nullptr;
    QToolButton *SSC_ExitST = nullptr;
    QLabel *Label7 = nullptr; // caption of the authoring buttons

    // Study toolbar
    QFrame *Picture2 = nullptr;
    QToolButton *SSCommand1 = nullptr;
    QToolButton *SSCommand2 = nullptr;
    QToolButton *SSCommand3 = nullptr;
    QToolButton *SSCommand4 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QToolButton *SSCommand5 = nullptr;
    QToolButton *SSCommand7 = nullptr;
    QToolButton *SSCommand8 = nullptr;
    QToolButton *SSCommand9 = nullptr;
    QToolButton *SSCommand6 = nullptr;

    QStatusBar *StatusBar1 = nullptr;

    // The study toolbar's two bindings (Data, with Workspace).
    RecordCursor Data1;
    RecordCursor Data2;

    // The commands of this subsystem's own buttons.
    void SSC_Open1_Click();
    void SSC_Open2_Click();
    void SSC_Open5_Click();
    void SSCommand10_Click();
    void SSC_ExitST_Click();
    void SSCommand6_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAuthoringToolbar();
    void buildStudyToolbar();
    void connectCommands();
    // Closes the workspace once the leave question is answered.
    void leaveFrame(class HomeWindow *main);
    void load();
    void buttonMouseMove(QToolButton *button, const QPoint &pos);
    // Runs the command a subsystem registered for a control.
    void runHook(const QString &controlName);

    QMdiArea *m_area = nullptr;
};
