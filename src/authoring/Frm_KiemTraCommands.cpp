/*
 * Carries out the test editor's commands on the panel of the current kind and on Data_KT, the
 * cursor they share. A new test goes from Cmd_Them_Click through confirmedRow to AddTest, and
 * setIdle then restores the buttons. A stored test is found by FindTest, which leaves Data_KT on
 * its row so that Command1_Click can rewrite it or Cmd_Xoa_Click delete it. Whatever moves or
 * closes that cursor must also turn those two buttons off through setCurrentRow.
 */
#include "Frm_ChonHinh.h"
#include "Frm_KiemTra.h"
#include "Frm_NhapDe.h"
#include "Frm_TimKT.h"

#include "AppState.h"

#include "Helpers.h"
#include "ImageView.h"
#include "Messages.h"
#include "PaintProgram.h"
#include "Store.h"
#include "ProgramFolderPicture.h"
#include "SaveFileName.h"
#include "TestBank.h"
#include "TestPanel.h"
#include "TestPictureSlots.h"
#include "TestWrites.h"
#include "Windows.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

// Undoes the button changes of Cmd_Them_Click, except that rewrite and delete stay off: no stored
// row is shown after an add or a cancel. The search returns only for a frame whose mode allowed
// it.
void Frm_KiemTra::setIdle()
{
    emit kindOptionsEnabled(true);
    Cmd_Them->setEnabled(true);
    Command6->setEnabled(m_frameSearchable);
    Command7->setEnabled(true);
    Cmd_NhapDe->setEnabled(true);
    Cmd_XuatDe->setEnabled(true);
    Cmd_Dy->setEnabled(false);
    Cmd_Huy->setEnabled(false);
}

void Frm_KiemTra::Cmd_Them_Click()
{
    // The kind is locked while a new test is open, because confirmedRow reads the panel and the
    // layout of m_kind.
    emit kindOptionsEnabled(false);
    for (QPushButton *b : {Cmd_Them, Command6, Command1, Command7, Cmd_Xoa, Cmd_NhapDe, Cmd_XuatDe})
        b->setEnabled(false);
    Cmd_Huy->setEnabled(true);
    Cmd_Dy->setEnabled(true);
    Text1->setEnabled(true);
    Text11->setEnabled(true);
    currentPanel()->setInputsEnabled(true);
    currentPanel()->empty();
}

// Reads the panel, builds the row, asks about an unanswerable test, and only then copies pictures,
// so a refusal leaves the folder and the held paths untouched. The row is already filled when
// false is returned, and callers must not store it.
bool Frm_KiemTra::confirmedRow(QVariantList &row)
{
    const TestValues values = currentPanel()->values();
    row = TestRow(m_kind, m_codes, values);
    const QStringList reasons = UnanswerableReasons(m_kind, values, &PictureFileFound);
    if (!reasons.isEmpty()
        && !Messages::ask(UnanswerableQuestion(reasons), QStringLiteral("Thông báo"), Messages::Icon::Exclamation))
        return false;
    // Students' computers read the pictures from the program's folder, so a
    // picture chosen elsewhere is copied there and the row names the copy.
    const TestLayout &layout = LayoutOf(m_kind);
    const int firstSlot = FirstPictureSlot(m_kind);
    // The layout gives each picture's column in the row, while its slot is counted from the kind's
    // first one: with a first slot of 3, the picture at i = 2 is slot 5. Column and held path get
    // the same stored name, so they stay in agreement.
    for (qsizetype i = 0; i < layout.pictures.size(); ++i) {
        const QString stored = BringPictureIntoProgramFolder(values.pictures.value(i));
        row[layout.pictures[i]] = PictureValue(stored);
        HeldPicturePath(firstSlot + int(i)) = stored;
    }
    return true;
}

void Frm_KiemTra::Cmd_Dy_Click()
{
    // Checked before the buttons change: a number that does not fit, or a test
    // the teacher wants to mend, leaves the new test open for mending.
    QVariantList row;
    if (!confirmedRow(row))
        return;
    // The panel is emptied only after this call, so if it throws, the teacher's input is still
    // there.
    AddTest(Store::of(AppState.DatabaseName), m_kind, m_codes, row);
    Data_KT.close();
    setIdle();
    currentPanel()->setInputsEnabled(false);
    currentPanel()->empty();
}

// Drops the new test without a question; nothing has been written to the database at this point.
void Frm_KiemTra::Cmd_Huy_Click()
{
    setIdle();
    currentPanel()->setInputsEnabled(false);
    currentPanel()->empty();
}

// Relies on FindTest having left Data_KT on the row shown. Both questions come before the write,
// and afterwards the test stays in its panel for further changes.
void Frm_KiemTra::Command1_Click()
{
    if (!Command1->isEnabled())
        return;
    if (!Messages::ask(QStringLiteral("Bạn có chắc chắn sửa không  ?"), QStringLiteral("Thông báo"),
                       Messages::Icon::Exclamation))
        return;
    QVariantList row;
    if (!confirmedRow(row))
        return;
    // The row shown is written only while it still holds what was read.
    ChangeTest(Store::of(AppState.DatabaseName), Data_KT, m_kind, m_codes, row);
}

void Frm_KiemTra::Cmd_Xoa_Click()
{
    if (!Cmd_Xoa->isEnabled())
        return;
    if (!Messages::ask(QStringLiteral("Bạn có chắc chắn xoá đề này không ?"), QStringLiteral("Thông báo"),
                       Messages::Icon::Exclamation))
        return;
    // The row to delete comes from Data_KT, not from the panel. Once it is gone the cursor no
    // longer stands for a shown test, so the buttons go off and the panel is emptied.
    DeleteTest(Store::of(AppState.DatabaseName), Data_KT, m_codes);
    setCurrentRow(false);
    currentPanel()->setInputsEnabled(false);
    currentPanel()->empty();
}

void Frm_KiemTra::Cmd_VH_Click()
{
    PaintProgram::StartPaintProgram();
}

void Frm_KiemTra::Command6_Click()
{
    auto *dialog = new Frm_TimKT(*this);
    Windows::adopt(dialog);
    Modal::show(dialog);
}

void Frm_KiemTra::Command7_Click()
{
    // Data_KT is bound to other queries below, which loses the row a search had found; rewrite and
    // delete must be off before that.
    setCurrentRow(false);
    QList<qint16> all, inUse;
    for (TestKind kind : AllTestKinds) {
        // Only the number and "Sử dụng" are needed, not the texts.
        Query q = FrameTestsQuery(kind, m_codes);
        // QString::arg fills both %1 places with the table name. The order matters to the loop,
        // which reads the number as column 0 and the use mark as column 1.
        q.columns = QStringLiteral("%1.Thu_tu_de, %1.Su_dung").arg(q.table);
        BindRecordSource(Data_KT, q);
        for (; !Data_KT.atEOF(); Data_KT.moveNext()) {
            const auto n = qint16(Data_KT.integer(0));
            all << n;
            if (Data_KT.yes(1))
                inUse << n;
        }
        Data_KT.close();
    }
    // A list to read, nothing gone wrong: the information icon, not the warning.
    Messages::show({Messages::Icon::Information, QStringLiteral("Các đề được sử dụng"), UsageListText(all, inUse),
                    Messages::Buttons::Ok});
}

void Frm_KiemTra::Cmd_NhapDe_Click()
{
    auto *dialog = new Frm_NhapDe(m_codes, this);
    Windows::adopt(dialog);
    Modal::show(dialog);
}

void Frm_KiemTra::Cmd_XuatDe_Click()
{
    const QString suggested = QDir(ProgramFolder()).filePath(SaveFileName::FileStem(AppState.FrameName) + QStringLiteral(".xml"));
    const QString path = SaveFileName::choose(this, QStringLiteral("Xuất đề của liều"), suggested,
                                              QStringLiteral("Moodle XML (*.xml);;GIFT (*.gift)"));
    // No path means that no file was chosen, and nothing is exported.
    if (path.isEmpty())
        return;
    const BankExport report = ExportBankFile(AppState.DatabaseName, ProgramFolder(), m_codes.Ma_mon, m_codes, path);
    Messages::notice(ExportReport(report, path));
}

void Frm_KiemTra::PictureBox_Click(int slot, bool ticked)
{
    // While FindTest fills a panel its boxes change too; without this check, ticking one would
    // open the picture chooser.
    if (AppState.TestLoading == 1)
        return;
    // Set before the chooser is made, since the chooser takes its slot from here.
    AppState.PictureSlot = qint16(slot);
    if (ticked) {
        auto *chooser = new Frm_ChonHinh(*this);
        Windows::adopt(chooser);
        Modal::show(chooser);
        return;
    }
    HeldPicturePath(slot).clear();
    pictureView(slot)->clearDisplay();
}

// A number found in two kinds gives the test of the kind that comes first in AllTestKinds. On
// success Data_KT stays open on the row for the rewrite and delete commands; on a miss it is
// closed and both are disabled.
bool Frm_KiemTra::FindTest(qint16 n)
{
    for (TestKind kind : AllTestKinds) {
        BindRecordSource(Data_KT, FrameTestsQuery(kind, m_codes));
        // The position of the number column is taken from the kind's layout, so it is looked up
        // again for each kind.
        const int number = LayoutOf(kind).number;
        for (; !Data_KT.atEOF(); Data_KT.moveNext()) {
            if (Data_KT.integer(number) != n)
                continue;
            AppState.TestKind = qint16(kind);
            AppState.TestLoading = 1;
            // The picture boxes stay quiet while the found test is put in, even
            // when putting it in fails.
            struct Loading {
                ~Loading() { AppState.TestLoading = 0; }
            } loading;
            Text1->setEnabled(true);
            Text11->setEnabled(true);
            // Goes through ChooseKind, which turns the inputs and the row buttons off; enabling
            // either before this call would have no effect. If loading throws, rewrite and delete
            // stay off.
            loadPanel(kind);
            panel(kind)->setInputsEnabled(true);
            AppState.TestLoading = 0;
            setCurrentRow(true);
            return true;
        }
    }
    Data_KT.close();
    setCurrentRow(false);
    return false;
}

// Needs Data_KT to stand on a row of this kind, because the values are read from the cursor's
// current row. The LoadChooseTestPanel, LoadMatch34TestPanel and LoadMatch45TestPanel methods
// share this condition.
void Frm_KiemTra::loadPanel(TestKind kind)
{
    emit kindSelected(int(kind));
    ChooseKind(kind);
    panel(kind)->load(ReadTestRow(Data_KT, kind));
    showPanel(kind);
}

void Frm_KiemTra::LoadChooseTestPanel()
{
    loadPanel(TestKind::Choose);
}

void Frm_KiemTra::LoadMatch34TestPanel()
{
    loadPanel(TestKind::Match34);
}

void Frm_KiemTra::LoadMatch45TestPanel()
{
    loadPanel(TestKind::Match45);
}
