#pragma once

#include "HomeWindow.h"
#include "RecordCursor.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class ElasticLayout;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QStatusBar;
class QToolButton;

// The program's home window: the curriculum lists, one level each, and the tool
// strip with the working modes, the level options and the picture buttons.
class FrmMain : public HomeWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);

    // Appends the names of the rows under the current codes to the list of a
    // level (1 subjects, 2 chapters, 3 sections, 4 frames); the placeholder when
    // there are none. Does not clear the list first.
    void FillHierarchyList(int level) override;
    // Appends one name, replacing the level's placeholder when that is the first item.
    void AddListItem(int level, const QString &name) override;
    // Empties the list of a level; any other level does nothing.
    void ClearHierarchyList(int level) override;

    // One column of the first row with exactly that name under the current
    // parent; a null QVariant when no row has the name.
    QVariant SubjectField(const QString &name, int kind);
    QVariant ChapterField(const QString &name, int kind);
    QVariant SectionField(const QString &name, int kind);
    QVariant FrameField(const QString &name, int kind);
    // The same lookup for a level (1 to 4), letting a failure through to the
    // caller's trap instead of reporting it here.
    QVariant LookupField(int level, const QString &name, int kind) override;

    // The level options cleared and disabled; new, edit, delete and password
    // buttons disabled.
    void HideDel();
    // Withdraws the authoring rights that a password granted.
    void LockAuthoring();
    // The rights of an accepted system password, and of an accepted password of
    // the subject that AppState now names (its chapters are listed).
    void GrantSystemRights();
    void GrantSubjectRights();
    void InitMainWindow();
    // Fills the lists again from the file, after another window copied a node
    // into it or deleted one from it.
    void RefillLists();

    // The status path shown along the bottom.
    QString statusText() const;
    void setStatusText(const QString &text);
    QStatusBar *statusBar() const { return StatusBar1; }

    // The placeholder item of a level's empty list ("" for another level).
    static QString placeholder(int level);
    QListWidget *listOf(int level) const override;
    bool shows(OnOpening what) const override;
    bool openNode(const QList<int> &rows, const QStringList &names) override;

    QFrame *Picture1 = nullptr; // the tool strip
    QToolButton *SSC_KeySystem = nullptr;
    QToolButton *SSC_New = nullptr;
    QToolButton *SSC_Sua = nullptr;
    QToolButton *SSC_Delete = nullptr;
    QToolButton *SSC_MatKhau = nullptr;
    QToolButton *SSC_NhapHS = nullptr;
    QToolButton *Diem = nullptr;
    QToolButton *SSC_Exit = nullptr;
    QToolButton *SSC_XemYC = nullptr;
    QToolButton *SSC_KiemTra = nullptr;
    QRadioButton *Opt_Soanbai = nullptr;
    QRadioButton *Opt_HocTap = nullptr;
    QRadioButton *Opt_Mon = nullptr;
    QRadioButton *Opt_Chuong = nullptr;
    QRadioButton *Opt_Muc = nullptr;
    QRadioButton *Opt_Lieu = nullptr;
    QCheckBox *Check = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    QListWidget *List_Mon = nullptr;
    QListWidget *List_Chuong = nullptr;
    QListWidget *List_Muc = nullptr;
    QListWidget *List_Lieu = nullptr;
    QLabel *Label6 = nullptr; // caption of the selected list item
    QLabel *Label7 = nullptr; // caption of the tool-strip buttons
    QStatusBar *StatusBar1 = nullptr;

    RecordCursor Data_MaMon;
    RecordCursor Data_Chuong;
    RecordCursor Data_Muc;
    RecordCursor Data_Lieu;
    RecordCursor DataDel;
    RecordCursor Data_CacBang;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ElasticLayout *m_layout = nullptr;
    QButtonGroup *m_levelOptions = nullptr;
    // The list in which a key is down: a row change there is the user's own move.
    QListWidget *m_keyboardList = nullptr;
    bool m_subjectsReadAtStart = false; // from then on, a mode choice reads a list the start could not

    void buildToolStrip();
    void buildLists();
    void load();

    void Opt_HocTap_Click();
    void Opt_Soanbai_Click();
    void ReadSubjectsIfUnread();
    void SSC_KeySystem_Click();
    void SSC_New_Click();
    void SSC_Sua_Click();
    void SSC_Delete_Click();
    void SSC_MatKhau_Click();
    void SSC_NhapHS_Click();
    void Diem_Click();
    void SSC_Exit_Click();
    void SSC_XemYC_Click();
    void SSC_KiemTra_Click();

    void listClick(int level);
    void listDblClick(int level);
    void List_Mon_Click();
    void List_Chuong_Click();
    void List_Muc_Click();
    void List_Lieu_Click();
    void List_Mon_DblClick();
    void List_Chuong_DblClick();
    void List_Muc_DblClick();
    void List_Lieu_DblClick();

    void selectOption(QRadioButton *option);
    void unselectOption(QRadioButton *option);
    void askPassword(int kind, const QString &prompt);
    void showPurpose(const QString &caption, const QString &purpose, const QString &none, const QString &noneTitle);
    void showDiagram(const QString &caption, const QString &file, const QString &shownName);
    void hideCaptions();
    // Records a subject as the start of the status path, the lower names
    // cleared; an empty name clears the path.
    void showSubjectPath(const QString &subject);
    void MoveTextList(const QString &TextName, int LeftBoottom, int TopBoottom, int XMouse, int YMouse);
    void buttonMouseMove(QToolButton *button, const QPoint &pos);
    void listMouseMove(QListWidget *list, const QPoint &pos);
};
