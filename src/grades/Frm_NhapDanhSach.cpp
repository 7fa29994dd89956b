/*
 * Previews a class list file line by line and adds its acceptable students to the register once
 * the teacher confirms. Picking a file, pressing Enter in the path box and choosing an encoding
 * lead to the same preview step, which reads the file into m_text and works out m_plan. showPlan
 * then carries the plan to the grid, the summary label and the add button. The adding step works
 * from m_text, not from the file, so a preview has to come first.
 */
#include "Frm_NhapDanhSach.h"

#include "AppState.h"
#include "ClassListFile.h"
#include "CommandButton.h"
#include "ErrorTrap.h"
#include "Helpers.h"
#include "Messages.h"
#include "Twips.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// The preview: one line of the list a row, what it gives and what becomes of it.
class ClassListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Resets the whole model, since a new list may differ in its number of lines as well as in its
    // cells.
    void setLines(QList<ListLine> lines)
    {
        // The swap stays between the two reset calls, so that the view drops its old indexes
        // before the lines they point to are gone.
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    // Eight columns: the line number, six cells from the file and the outcome. The headings and
    // the column tests in data() must change along with this number.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 8; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The index must be a valid one, because at() does not accept a row out of range.
        const ListLine &l = m_lines.at(index.row());
        // Tested before the column is looked at, so a refused line is red across its whole width.
        if (role == Qt::ForegroundRole && !l.added())
            return QColor(0xA0, 0x10, 0x10);
        if (role != Qt::DisplayRole)
            return {};
        if (index.column() == 0)
            return QString::number(l.line);
        if (index.column() == 7)
            return l.added() ? QStringLiteral("Thêm") : l.refusal;
        // Columns 1 to 6 show cells 0 to 5. value() gives an empty string where the line is too
        // short: with two cells, column 3 asks for cell 2 and stays blank.
        return l.cells.value(index.column() - 1);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QStringList headings = {QStringLiteral("Dòng"),     QStringLiteral("Mã HS"),
                                             QStringLiteral("Tên học sinh"), QStringLiteral("Lớp"),
                                             QStringLiteral("Khoá học"), QStringLiteral("Giới tính"),
                                             QStringLiteral("Năm nhập học"), QStringLiteral("Kết quả")};
        return headings.value(section);
    }

private:
    QList<ListLine> m_lines;
};

namespace {

// In twips, 1440 to the inch, as are the positions in resizeEvent.
constexpr int designWidth = 9240;
constexpr int designHeight = 6120;

} // namespace

// The dialog is parent to its widgets and to the model, so Qt deletes them with it.
Frm_NhapDanhSach::Frm_NhapDanhSach(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("Tệp danh sách lớp (CSV)"), this)), Text_TenTep(new QLineEdit(this)),
      Cmd_ChonTep(CommandButton(this, "Cmd_ChonTep", QStringLiteral("Chọn tệp..."))),
      Cmd_XemTruoc(CommandButton(this, "Cmd_XemTruoc", QStringLiteral("Xem trước"))),
      Label3(new QLabel(QStringLiteral("Bảng mã"), this)), Cbo_BangMa(new QComboBox(this)), Label2(new QLabel(this)),
      Grid_DanhSach(new QTableView(this)), Cmd_NhapVao(CommandButton(this, "Cmd_NhapVao", QStringLiteral("Thêm vào sổ"))),
      Cmd_Dong(CommandButton(this, "Cmd_Dong", QStringLiteral("Đóng"))), m_lines(new ClassListModel(this))
{
    setObjectName(QStringLiteral("Frm_NhapDanhSach"));
    setWindowTitle(QStringLiteral("Nhập danh sách học sinh"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text_TenTep->setObjectName(QStringLiteral("Text_TenTep"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Cbo_BangMa->setObjectName(QStringLiteral("Cbo_BangMa"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Grid_DanhSach->setObjectName(QStringLiteral("Grid_DanhSach"));
    Label1->setBuddy(Text_TenTep);
    Text_TenTep->setAccessibleName(Label1->text());
    Label3->setBuddy(Cbo_BangMa);
    Cbo_BangMa->setAccessibleName(Label3->text());
    // Each entry carries its encoding as item data: the preview finds the entry by it, and
    // Cbo_BangMa_Click reads the choice back from it. Auto has no entry, as it is only a request
    // to detect.
    Cbo_BangMa->addItem(QStringLiteral("UTF-8"), int(Csv::Encoding::Utf8));
    Cbo_BangMa->addItem(QStringLiteral("UTF-16"), int(Csv::Encoding::Utf16));
    Cbo_BangMa->addItem(QStringLiteral("TCVN3"), int(Csv::Encoding::Tcvn3));
    Cbo_BangMa->addItem(QStringLiteral("Windows-1258"), int(Csv::Encoding::Cp1258));
    // There is no reading to correct until a file has been read.
    Cbo_BangMa->setEnabled(false);
    Grid_DanhSach->setAccessibleName(QStringLiteral("Các dòng của danh sách"));
    Label2->setWordWrap(true);
    Cmd_NhapVao->setEnabled(false);
    Cmd_XemTruoc->setDefault(true);

    Grid_DanhSach->setModel(m_lines);
    Grid_DanhSach->verticalHeader()->hide();
    Grid_DanhSach->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_DanhSach->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_DanhSach->horizontalHeader()->setStretchLastSection(true);
    // Widths in twips for columns 0 to 6; the last one stretches. They add up to 7605, which
    // leaves the outcome about 1395 of the grid's 9000 at the design width.
    const int widths[] = {555, 1035, 2235, 735, 1035, 855, 1155};
    for (int i = 0; i < 7; ++i)
        Grid_DanhSach->setColumnWidth(i, Twips::toPixels(widths[i]));

    Twips::resize(this, designWidth, designHeight);
    // Taken after the resize, so the design size is also the smallest, and the subtractions in
    // resizeEvent stay positive.
    setMinimumSize(size());

    connect(Cmd_ChonTep, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_ChonTep_Click(); }); });
    connect(Cmd_XemTruoc, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_XemTruoc_Click(); }); });
    connect(Text_TenTep, &QLineEdit::returnPressed, this, [this] { Trap([this] { Cmd_XemTruoc_Click(); }); });
    // Another file is read as its bytes suggest until the teacher chooses otherwise.
    connect(Text_TenTep, &QLineEdit::textChanged, this, [this] { m_encoding = Csv::Encoding::Auto; });
    // activated comes only from the user's choice, not from setCurrentIndex, so the preview can
    // set the box without starting itself again.
    connect(Cbo_BangMa, &QComboBox::activated, this, [this] { Trap([this] { Cbo_BangMa_Click(); }); });
    connect(Cmd_NhapVao, &QPushButton::clicked, this, [this] { Trap([this] { Cmd_NhapVao_Click(); }); });
    connect(Cmd_Dong, &QPushButton::clicked, this, &QWidget::close);
    Trap([this] { CenterForm(this); });
}

void Frm_NhapDanhSach::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The extra room goes to the list of lines.
    const int w = Twips::fromPixels(width());
    const int h = Twips::fromPixels(height());
    Twips::place(Label1, 120, 120, 3000, 285);
    // At the design width of 9240 the box is 5880 wide and ends at 6000, 120 short of the first
    // button at 6120.
    Twips::place(Text_TenTep, 120, 420, w - 3240 - 120, 345);
    Twips::place(Cmd_ChonTep, w - 3000 - 120, 405, 1440, 375);
    Twips::place(Cmd_XemTruoc, w - 1440 - 120, 405, 1440, 375);
    Twips::place(Label3, 120, 960, 855, 285);
    Twips::place(Cbo_BangMa, 975, 900, 1800, 345);
    Twips::place(Label2, 2895, 900, w - 2895 - 120, 495);
    // At the design height of 6120 the grid is 4050 high and ends at 5505, 120 above the buttons
    // at 5625.
    Twips::place(Grid_DanhSach, 120, 1455, w - 240, h - 1455 - 615);
    Twips::place(Cmd_NhapVao, w - 3000 - 120, h - 495, 1440, 375);
    Twips::place(Cmd_Dong, w - 1440 - 120, h - 495, 1440, 375);
}

void Frm_NhapDanhSach::Cmd_ChonTep_Click()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Chọn danh sách lớp"), QDir::currentPath(),
                                                      QStringLiteral("Danh sách CSV (*.csv);;Mọi tệp (*)"));
    // Cancelling leaves the path and the current preview as they were.
    if (path.isEmpty())
        return;
    // A different path sets m_encoding back to Auto through textChanged before the preview runs;
    // the same path again keeps the teacher's choice.
    Text_TenTep->setText(QDir::toNativeSeparators(path));
    Cmd_XemTruoc_Click();
}

void Frm_NhapDanhSach::Cmd_XemTruoc_Click()
{
    // The old preview is emptied first: should the reading throw, no earlier list is left on show
    // or ready to be added.
    m_text.clear();
    m_plan = ListPlan();
    Cbo_BangMa->setEnabled(false);
    showPlan();
    const Csv::Decoded list = ClassListFile::read(QDir::fromNativeSeparators(Text_TenTep->text().trimmed()), m_encoding);
    m_text = list.text;
    Cbo_BangMa->setCurrentIndex(Cbo_BangMa->findData(int(list.encoding)));
    // Enabled before the plan is made, so another encoding can still be tried if planning throws.
    Cbo_BangMa->setEnabled(true);
    m_plan = ClassListFile::plan(AppState.DatabaseName, m_text);
    showPlan();
}

void Frm_NhapDanhSach::Cbo_BangMa_Click()
{
    m_encoding = Csv::Encoding(Cbo_BangMa->currentData().toInt());
    Cmd_XemTruoc_Click();
}

// An error in the plan takes the label before the counts do. Empty text without an error leaves it
// blank, as at the start of each preview.
void Frm_NhapDanhSach::showPlan()
{
    m_lines->setLines(m_plan.lines);
    const int added = int(m_plan.addedRows().size());
    if (!m_plan.error.isEmpty())
        Label2->setText(m_plan.error);
    else if (m_text.isEmpty())
        Label2->clear();
    else
        Label2->setText(QStringLiteral("Sẽ thêm %1 học sinh; %2 dòng không thêm được.").arg(added).arg(m_plan.refusedCount()));
    Cmd_NhapVao->setEnabled(added > 0);
}

void Frm_NhapDanhSach::Cmd_NhapVao_Click()
{
    // The text shown is read again under the operation's lock, so that a code
    // taken since the preview is still refused.
    const int added = ClassListFile::import(AppState.DatabaseName, Csv::onePiece(m_text)).added;
    // Reached only when the import has returned. An exception skips the signal and the close as
    // well, so the window stays open with its button enabled.
    Cmd_NhapVao->setEnabled(false);
    emit studentsAdded(added);
    Messages::notice(QStringLiteral("Đã thêm %1 học sinh vào sổ.").arg(added));
    close();
}

// close() leads to closeEvent below, which passes over QDialog's own version because that one
// calls reject() in turn.
void Frm_NhapDanhSach::reject()
{
    close();
}

void Frm_NhapDanhSach::closeEvent(QCloseEvent *event)
{
    // Not the dialog's own close step, which would only hide the window.
    QWidget::closeEvent(event);
}
