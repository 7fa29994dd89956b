#pragma once

#include "CascadeDelete.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Moving a course between databases: a source and a target, each a file or a
// database on a server, each
// shown as subjects -> chapters or lessons -> sections -> frames; the selected
// source node is copied under the selected target node, a target node can be
// deleted, and "Chép kết quả" brings a subject's results back from the source.
class Frm_CopyData : public QDialog {
    Q_OBJECT

public:
    explicit Frm_CopyData(QWidget *parent = nullptr);

    // The one way this window asks for a database file or a server's connection
    // text (by the title it asks with), so that tests can answer in place of the
    // file dialog or the server's question. An empty answer means the user cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title)>;
    static void setFileChooser(FileChooser chooser);

    // What "Xuất gói web..." does with the selected source subject and the
    // SCORM version chosen beside it ("1.2" or "2004"); the export lives in a
    // part of the program above this window, which hooks it here.
    using SubjectCommand = std::function<void(QWidget *parent, const QString &databaseFile, const QString &subjectName,
                                              const QString &scorm)>;
    static void setWebExport(SubjectCommand command);

    QString sourceFile() const { return m_source; }
    QString targetFile() const { return m_target; }

    // Opens a file into one side (tests, and the choose buttons).
    void openSource(const QString &file);
    void openTarget(const QString &file);

    QLabel *Lbl_Nguon = nullptr;
    QLabel *Lbl_Dich = nullptr;
    QPushButton *Cmd_Nguon = nullptr;
    QPushButton *Cmd_Dich = nullptr;
    QPushButton *Cmd_NguonMayChu = nullptr;
    QPushButton *Cmd_DichMayChu = nullptr;
    QTreeWidget *Tree_Nguon = nullptr;
    QTreeWidget *Tree_Dich = nullptr;
    QPushButton *Cmd_Chep = nullptr;
    QPushButton *Cmd_Xoa = nullptr;
    QPushButton *Cmd_ChepKQ = nullptr;
    QComboBox *Cbo_ChuanWeb = nullptr;
    QPushButton *Cmd_XuatWeb = nullptr;
    QPushButton *Cmd_Dong = nullptr;
    QListWidget *List_KetQua = nullptr;

    // The codes of a tree item (level 0 when none is given).
    static NodeCodes nodeOf(const QTreeWidgetItem *item);

private:
    void fill(QTreeWidget *tree, const QString &file);
    void updateButtons();
    void copySelected();
    void deleteSelected();
    void mergeResults();
    void exportWeb();
    QString chooseFile(const QString &title);
    QString chooseServer(const QString &title);

    QString m_source;
    QString m_target;
};
