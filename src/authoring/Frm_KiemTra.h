#pragma once

#include "AppState.h"
#include "RecordCursor.h"
#include "TestQueries.h"

#include <QWidget>

class ImageView;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TestPanel;

// The test editor: the tests of one frame, one panel per kind of test (only one
// shown at a time), the frame's pass mark and test coefficient, and a column of
// commands. A test is added with "Thêm"/"Đồng ý"; a stored one is brought back
// by its number ("Tìm") to be rewritten ("Sửa") or deleted ("Xoá").
class Frm_KiemTra : public QWidget {
    Q_OBJECT
public:
    // The frame whose tests are edited and the node editor's mode (4 new frame,
    // 8 existing frame: only then can tests be searched and the marks are read).
    explicit Frm_KiemTra(const FrameCodes &codes = CurrentFrameCodes(), qint16 nodeEditMode = AppState.NodeEditMode,
                         QWidget *parent = nullptr);

    const FrameCodes &codes() const { return m_codes; }
    TestKind kind() const { return m_kind; }
    TestPanel *panel(TestKind kind) const;
    TestPanel *currentPanel() const { return panel(m_kind); }

    // Opening by the workspace: the choose-correct panel, nothing to confirm yet.
    void Open();
    // A kind chosen with the workspace's options.
    void ChooseKind(TestKind kind);

    // The two mark boxes as they are stored (0 when empty).
    double PassMarkValue() const;
    double CoefficientValue() const;

    // The search: puts the first test numbered n into its panel (kinds in order,
    // each in stored order); false, changing nothing, when there is none.
    bool FindTest(qint16 n);

    void SetChooseInputsEnabled(bool enabled);
    void SetMatch34InputsEnabled(bool enabled);
    void SetMatch45InputsEnabled(bool enabled);
    void ShowGD34();
    void ShowGD45();
    void HideGD34(int Stt);
    void HideGD45(int Stt);
    void KhoiTaoControl1n();
    void KhoiTaoControl34();
    void KhoiTaoControl45();
    void LoadChooseTestPanel();
    void LoadMatch34TestPanel();
    void LoadMatch45TestPanel();

    // The picture box and view of a slot (see HeldPicturePath).
    QCheckBox *pictureBox(int slot) const;
    ImageView *pictureView(int slot) const;

    QFrame *Frame2;
    QLabel *Label1;
    QLineEdit *Text1;
    QLabel *Label33;
    QLineEdit *Text11;
    QPushButton *Cmd_Them;
    QPushButton *Cmd_Dy;
    QPushButton *Cmd_VH;
    QPushButton *Cmd_Huy;
    QPushButton *Command1;
    QPushButton *Cmd_Xoa;
    QPushButton *Command6;
    QPushButton *Command7;
    QPushButton *Cmd_NhapDe;
    QPushButton *Cmd_XuatDe;
    TestPanel *Frame_CD1n;
    TestPanel *Frame_GD34;
    TestPanel *Frame_GD45;

    RecordCursor Data_KT;

signals:
    // The workspace's kind options follow these.
    void kindOptionsEnabled(bool enabled);
    void kindSelected(int kind);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(qint16 nodeEditMode);
    void showPanel(TestKind kind);
    void setIdle();
    void setCurrentRow(bool current);
    void hideWorkspaceCaptions();
    void loadPanel(TestKind kind);
    // The row of the shown panel, checked before anything changes: numbers that
    // do not fit throw; a test no student could answer is asked about first.
    bool confirmedRow(QVariantList &row);

    void Cmd_Them_Click();
    void Cmd_Dy_Click();
    void Cmd_VH_Click();
    void Cmd_Huy_Click();
    void Command1_Click();
    void Cmd_Xoa_Click();
    void Command6_Click();
    void Command7_Click();
    void Cmd_NhapDe_Click();
    void Cmd_XuatDe_Click();
    void PictureBox_Click(int slot, bool ticked);

    FrameCodes m_codes;
    TestKind m_kind = TestKind::Choose;
    bool m_frameSearchable = false;
    bool m_closed = false;
};
