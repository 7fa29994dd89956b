/*
 * Searches the student register and moves the register's shared cursor to the chosen student.
 * Command1_Click fills StudentHitsModel from FindStudents; Command2_Click, or a double click,
 * takes the code from the current row into AppState.SearchStudentCode. The buttons and the close
 * box leave through leaveOn, which finds that code again on the cursor, refills the register's
 * boxes when needed and closes. Leaving without a choice goes back to the code already in
 * AppState.SearchStudentCode, because the search is given the same cursor and may have moved it.
 */
#include "Frm_TimHS.h"

#include "AppError.h"
#include "AppState.h"
#include "CommandButton.h"
#include "ErrorTrap.h"
#include "FrmNhap_HS.h"
#include "Helpers.h"
#include "Messages.h"
#include "Numbers.h"
#include "RecordCursor.h"
#include "Schema.h"
#include "Twips.h"
#include "Windows.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace HS = Schema::Hoc_sinh;

// The result grid: a heading row, then one student a row with its serial number,
// code and name; at least Frm_TimHS::GridRows rows, empty beyond the matches.
class StudentHitsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the view drop its current row, so a choice made in an earlier list cannot
    // carry over to the new one.
    void setHits(QList<StudentHit> hits)
    {
        beginResetModel();
        m_hits = std::move(hits);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // With 3 hits the grid has 99 rows, with 120 it has 120. A flat table has no rows under a
        // valid parent.
        return parent.isValid() ? 0 : int(std::max<qsizetype>(Frm_TimHS::GridRows, m_hits.size()));
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && index.column() == 1)
            return int(Qt::AlignCenter);
        // Padding rows beyond the hits give no text; Command2_Click relies on this to tell that
        // such a row holds no student.
        if (role != Qt::DisplayRole || index.row() >= m_hits.size())
            return {};
        const StudentHit &hit = m_hits.at(index.row());
        switch (index.column()) {
        case 0:
            return QString::number(index.row() + 1);
        case 1:
            return QString::number(hit.code);
        default:
            return hit.name;
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::TextAlignmentRole && section < 2)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        static const QStringList headings = {QStringLiteral("STT"), QStringLiteral("Mã HS"),
                                             QStringLiteral("Tên học sinh")};
        return headings.value(section);
    }

private:
    QList<StudentHit> m_hits;
};

namespace {

// AppState.StudentCursor is null while the register's window is not open; a search or a move then
// stops here with an error instead of following the null pointer.
RecordCursor &registerCursor()
{
    if (!AppState.StudentCursor)
        throw AppError(ErrorNumber::WindowUnavailable, QStringLiteral("Cửa sổ nhập học sinh chưa được mở"));
    return *AppState.StudentCursor;
}

} // namespace

Frm_TimHS::Frm_TimHS(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Frame1(new QGroupBox(this)), Option1(new QRadioButton(QStringLiteral("Theo tên"), Frame1)),
      Option2(new QRadioButton(QStringLiteral("Theo mã"), Frame1)),
      Option3(new QRadioButton(QStringLiteral("Gần đúng"), Frame1)), Label1(new QLabel(this)),
      Text1(new QLineEdit(this)), Command1(CommandButton(this, "Command1", QStringLiteral("Tìm kiếm"))),
      Command2(CommandButton(this, "Command2", QStringLiteral("Chọn"))),
      Command3(CommandButton(this, "Command3", QStringLiteral("Đóng lại"))),
      Label2(new QLabel(QStringLiteral("Danh sách học sinh tìm được"), this)), Grid1(new QTableView(this)),
      m_hits(new StudentHitsModel(this))
{
    setObjectName(QStringLiteral("Frm_TimHS"));
    setWindowTitle(QStringLiteral("Tìm kiếm học sinh"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("Cách tìm"));
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3->setObjectName(QStringLiteral("Option3"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Label1->setBuddy(Text1);
    Label2->setBuddy(Grid1);
    Grid1->setAccessibleName(Label2->text());
    // Checked before the toggled signals are connected below, so Option_Click does not run and the
    // label's first text is set by hand.
    Option1->setChecked(true);
    Label1->setText(QStringLiteral("Hãy nhập vào tên cần tìm"));
    Text1->setAccessibleName(QStringLiteral("Tên hoặc mã cần tìm"));
    Command1->setDefault(true);

    Twips::place(Frame1, 120, 60, 4695, 555);
    Twips::place(Option1, 180, 180, 1335, 315);
    Twips::place(Option2, 1680, 180, 1335, 315);
    Twips::place(Option3, 3180, 180, 1395, 315);
    Twips::place(Label1, 120, 780, 4695, 285);
    Twips::place(Text1, 120, 1080, 3255, 345);
    Twips::place(Command1, 3495, 1065, 1320, 375);
    Twips::place(Label2, 120, 1560, 4695, 285);
    Twips::place(Grid1, 120, 1860, 4695, 2895);
    Twips::place(Command2, 1935, 4875, 1320, 375);
    Twips::place(Command3, 3495, 4875, 1320, 375);
    Twips::resize(this, 4935, 5370);
    setFixedSize(size());

    Grid1->setModel(m_hits);
    Grid1->verticalHeader()->hide();
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setColumnWidth(0, Twips::toPixels(555));
    Grid1->setColumnWidth(1, Twips::toPixels(800));
    Grid1->setColumnWidth(2, Twips::toPixels(2550));
    Grid1->horizontalHeader()->setStretchLastSection(true);

    // A change of option emits toggled twice, once for the button going off and once for the one
    // going on; acting on the latter alone runs Option_Click once.
    for (QRadioButton *option : {Option1, Option2, Option3})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Trap([this] { Option_Click(); });
        });
    connect(Command1, &QPushButton::clicked, this, [this] { Trap([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { Trap([this] { Command2_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { Trap([this] { Command3_Click(); }); });
    connect(Grid1, &QTableView::doubleClicked, this, [this] { Trap([this] { Command2_Click(); }); });
    Trap([this] { CenterForm(this); });
}

void Frm_TimHS::Option_Click()
{
    if (Option2->isChecked())
        Label1->setText(QStringLiteral("Hãy nhập vào mã cần tìm"));
    else if (Option3->isChecked())
        Label1->setText(QStringLiteral("Hãy nhập vào một phần của tên cần tìm"));
    else
        Label1->setText(QStringLiteral("Hãy nhập vào tên cần tìm"));
}

void Frm_TimHS::Command1_Click()
{
    // Emptied first, so that a code refused below or a failing search does not leave the previous
    // hits on show.
    m_hits->setHits({});
    // Option1 is what remains when neither of the others is checked.
    const StudentSearchKind kind = Option2->isChecked()   ? StudentSearchKind::ByCode
                                   : Option3->isChecked() ? StudentSearchKind::Approximate
                                                          : StudentSearchKind::ByName;
    // A code is a number: letters are said so rather than finding nobody.
    if (kind == StudentSearchKind::ByCode)
        Numbers::BoxInt32(Text1->text(), QStringLiteral("Mã học sinh"));
    const QList<StudentHit> hits = FindStudents(registerCursor(), StudentSearch(kind, Text1->text()));
    m_hits->setHits(hits);
    if (hits.isEmpty())
        Messages::notice(QStringLiteral("Không tìm thấy học sinh nào như vậy."));
}

void Frm_TimHS::Command2_Click()
{
    const QModelIndex current = Grid1->currentIndex();
    // Column 1 is the code, whichever cell of the row was picked. No current row and a padding row
    // both give an empty text and end in the notice.
    const QString code = current.isValid() ? m_hits->index(current.row(), 1).data().toString().trimmed() : QString();
    if (code.isEmpty()) {
        Messages::notice(QStringLiteral("Bạn chưa chọn đúng hàng !"));
        return;
    }
    // The code goes back from the grid's text to a number, "27" to 27, and is stored in AppState,
    // so it is still there after the window has gone.
    AppState.SearchStudentCode = Numbers::RoundToInt32(Numbers::LeadingNumber(code));
    leaveOn(AppState.SearchStudentCode, true);
}

void Frm_TimHS::Command3_Click()
{
    // fillBoxes is false because the boxes still show the student from before; leaveOn fills them
    // only if the code is no longer found.
    leaveOn(AppState.SearchStudentCode, false);
}

void Frm_TimHS::leaveOn(qint32 code, bool fillBoxes)
{
    RecordCursor &cursor = registerCursor();
    cursor.refresh();
    // From the first row on: the first student of the register may be the one.
    cursor.findFirst({{columnName(HS::Ma_hoc_sinh), code}});
    // Set before close(), since closeEvent would otherwise call leaveOn a second time. An error
    // thrown above leaves it false.
    m_left = true;
    // A student not found again (the register's boxes held a code nobody has)
    // leaves the cursor on the first row: the boxes follow it.
    FrmNhap_HS *registry = Windows::find<FrmNhap_HS>();
    // After a choice the boxes are filled in any case, otherwise only when the code was not found.
    // RecordDisplay gets false when the cursor is at its end, with no row to show.
    if (registry && (fillBoxes || cursor.noMatch()))
        registry->RecordDisplay(!cursor.atEOF());
    close();
}

void Frm_TimHS::closeEvent(QCloseEvent *event)
{
    // The close box leaves like "Đóng lại": on the student shown before.
    if (!m_left)
        Trap([this] { leaveOn(AppState.SearchStudentCode, false); });
    // Not the dialog's own close step, which would only hide the window.
    QWidget::closeEvent(event);
}

// Escape becomes an ordinary close, so closeEvent puts the cursor back as for the close box.
void Frm_TimHS::reject()
{
    close();
}
