#pragma once

#include "RecordCursor.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class FolderBrowser;
class FrmMain;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct NodeValues;

// The node editor: creates and edits subjects, chapters (lessons), sections and
// frames, in the mode of AppState.NodeEditMode. Subjects, chapters and sections
// are written at once through the main window's cursors and lists; a frame only
// gets its name here and goes on to the authoring workspace.
class FrmTaoTen_MCM : public QWidget {
    Q_OBJECT
public:
    // The main window whose lists and cursors the editor updates.
    explicit FrmTaoTen_MCM(FrmMain &main);

    // Sets caption, name label and enabled controls for a mode; the mode itself
    // is AppState.NodeEditMode.
    void setMode(int mode);

    QLabel *Lbl_ten;
    QLineEdit *Text_name;
    QLabel *Label_Matkhau;
    QLineEdit *Text_Matkhau;
    QCheckBox *Check;
    QFrame *Frame;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QLabel *Label_File;
    QLabel *Label_Dir;
    QLabel *Label_MucDich;
    QLineEdit *Text_FileName;
    QListWidget *File;
    QListWidget *Dir;
    QComboBox *Drive;
    QPlainTextEdit *Text_MucDich;
    QPushButton *Cmd_Dy;
    QPushButton *Cmd_Hb;
    QPushButton *Cmd_Sd;
    QPushButton *Cmd_Xsd;
    QPushButton *Command1;
    FolderBrowser *Browser;

    RecordCursor Data_CSDL;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void File_Click();
    void Check_Click();
    void Command1_Click();
    void Cmd_Sd_Click();
    void Cmd_Xsd_Click();
    void Cmd_Dy_Click();
    // One edit of the node of a level (1 to 3), as one operation on the Store.
    void editNode(int level, const std::function<void()> &write);
    void Cmd_Hb_Click();

    NodeValues values() const;
    void refuseName(int mode);
    // True when every text of the node can be stored; otherwise the message
    // naming the first character that cannot has been shown.
    bool confirmStorable();
    void openFrame();
    void replaceSelected(QListWidget *list, const QString &name);

    QPointer<FrmMain> m_main;
    bool m_forwardingEnter = false;
};
