#pragma once

#include "Csv.h"
#include "StudentList.h"

#include <QDialog>

class ClassListModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Takes a class list saved from a spreadsheet into the register: shows first
// what each line would become (added, or refused with the reason), and adds
// the accepted students, all at once, only when the teacher confirms.
class Frm_NhapDanhSach : public QDialog {
    Q_OBJECT
public:
    explicit Frm_NhapDanhSach(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Text_TenTep;
    QPushButton *Cmd_ChonTep;
    QPushButton *Cmd_XemTruoc;
    QLabel *Label3;
    QComboBox *Cbo_BangMa; // the reading of the file's bytes: the one chosen, or the teacher's
    QLabel *Label2;
    QTableView *Grid_DanhSach;
    QPushButton *Cmd_NhapVao;
    QPushButton *Cmd_Dong;

signals:
    // How many students were added to the register.
    void studentsAdded(int count);

public slots:
    // Escape leaves the window as its close button does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Cmd_ChonTep_Click();
    void Cmd_XemTruoc_Click();
    void Cbo_BangMa_Click();
    void Cmd_NhapVao_Click();
    void showPlan();

    ClassListModel *m_lines;
    QString m_text; // the list as read for the preview
    Csv::Encoding m_encoding = Csv::Encoding::Auto; // Auto until the teacher chooses one
    ListPlan m_plan;
};
