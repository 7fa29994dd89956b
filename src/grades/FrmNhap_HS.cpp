/*
 * Browses and edits the student table one record at a time through the cursor Data_Nhap_HS. load
 * binds the cursor and shows the last record; the move buttons shift it and call RecordDisplay,
 * which fills the boxes and keeps a snapshot to detect unsaved edits. Cmd5 switches to entering a
 * new student, which Cmd6 stores or a second press of Cmd5 abandons, while Command1 writes changes
 * to the shown record. Both ways of saving pass through confirmTexts, entry and refuseCode. Which
 * buttons are enabled reflects the mode, so each handler resets them for the state it leaves.
 */
#include "FrmNhap_HS.h"

#include "AppState.h"
#include "CommandButton.h"
#include "DigitBox.h"
#include "ErrorTrap.h"
#include "Frm_NhapDanhSach.h"
#include "Frm_TimHS.h"
#include "Helpers.h"
#include "Messages.h"
#include "Numbers.h"
#include "PlainText.h"
#include "PlainTextBox.h"
#include "Schema.h"
#include "Store.h"
#include "StudentStore.h"
#include "Twips.h"
#include "Windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString addCaption = QStringLiteral("Thêm");
const QString cancelCaption = QStringLiteral("Huỷ");

namespace HS = Schema::Hoc_sinh;

// A box that takes only digits, as many as its mask has places.
void digitsOnly(QLineEdit *box, int places)
{
    // With 4 places the pattern is [0-9]{0,4}; zero digits are allowed, so the box can be emptied.
    MakeDigitBox(box, QStringLiteral("[0-9]{0,%1}").arg(places));
    box->setMaxLength(places);
}

QPushButton *button(const QString &caption, const char *name, const QString &accessible, QWidget *parent)
{
    QPushButton *b = CommandButton(parent, name, caption);
    // Captions such as "||<" say nothing when read aloud, so the spoken name is given separately.
    b->setAccessibleName(accessible);
    return b;
}

} // namespace

FrmNhap_HS::FrmNhap_HS(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("Mã học sinh"), this)), Label2(new QLabel(QStringLiteral("Tên học sinh"), this)),
      Label3(new QLabel(QStringLiteral("Lớp"), this)), Label4(new QLabel(QStringLiteral("Khoá học"), this)),
      Label5(new QLabel(QStringLiteral("Giới tính"), this)), Label6(new QLabel(QStringLiteral("Năm nhập học"), this)),
      MEB_Nhap_HS(new QLineEdit(this)), Text1_Nhap_HS(new QLineEdit(this)), Text2_Nhap_HS(new QLineEdit(this)),
      Text3_nhap_HS(new QLineEdit(this)), Check1_Nhap_HS(new QCheckBox(QStringLiteral("Nữ"), this)),
      MEB1_nhap_HS(new QLineEdit(this)),
      Cmd1_Nhap_HS(button(QStringLiteral("||<"), "Cmd1_Nhap_HS", QStringLiteral("Học sinh đầu tiên"), this)),
      Cmd2_Nhap_HS(button(QStringLiteral("<"), "Cmd2_Nhap_HS", QStringLiteral("Học sinh trước"), this)),
      Cmd3_Nhap_HS(button(QStringLiteral(">"), "Cmd3_Nhap_HS", QStringLiteral("Học sinh sau"), this)),
      Cmd4_Nhap_HS(button(QStringLiteral(">||"), "Cmd4_Nhap_HS", QStringLiteral("Học sinh cuối cùng"), this)),
      Cmd5_Nhap_HS(button(addCaption, "Cmd5_Nhap_HS", addCaption, this)),
      Cmd6_Nhap_HS(button(QStringLiteral("CNhật"), "Cmd6_Nhap_HS", QStringLiteral("CNhật"), this)),
      Command1(button(QStringLiteral("Sửa"), "Command1", QStringLiteral("Sửa"), this)),
      Cmd7_Nhap_HS(button(QStringLiteral("Xoá"), "Cmd7_Nhap_HS", QStringLiteral("Xoá"), this)),
      Cmd8_Nhap_HS(button(QStringLiteral("Tìm..."), "Cmd8_Nhap_HS", QStringLiteral("Tìm"), this)),
      Cmd9_Nhap_HS(button(QStringLiteral("Đóng"), "Cmd9_Nhap_HS", QStringLiteral("Đóng"), this)),
      Cmd10_Nhap_HS(button(QStringLiteral("Nhập danh sách..."), "Cmd10_Nhap_HS",
                           QStringLiteral("Nhập danh sách lớp"), this))
{
    setObjectName(QStringLiteral("FrmNhap_HS"));
    setWindowTitle(QStringLiteral("Nhập thông tin về học sinh"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    const struct {
        QLabel *label;
        QWidget *box;
        const char *name;
    } rows[] = {{Label1, MEB_Nhap_HS, "MEB_Nhap_HS"},     {Label2, Text1_Nhap_HS, "Text1_Nhap_HS"},
                {Label3, Text2_Nhap_HS, "Text2_Nhap_HS"}, {Label4, Text3_nhap_HS, "Text3_nhap_HS"},
                {Label5, Check1_Nhap_HS, "Check1_Nhap_HS"}, {Label6, MEB1_nhap_HS, "MEB1_nhap_HS"}};
    int top = 240;
    int index = 1;
    for (const auto &row : rows) {
        // The post-increment names the labels Label1 to Label6 in row order.
        row.label->setObjectName(QStringLiteral("Label%1").arg(index++));
        row.box->setObjectName(QLatin1String(row.name));
        row.box->setAccessibleName(row.label->text());
        row.label->setBuddy(row.box);
        Twips::place(row.label, 240, top + 45, 1575, 285);
        // Rows are 450 twips apart, so the tops run from 240 to 2490.
        Twips::place(row.box, 1920, top, row.box == Check1_Nhap_HS ? 1215 : 4815, 345);
        top += 450;
    }
    for (QLineEdit *box : {Text1_Nhap_HS, Text2_Nhap_HS, Text3_nhap_HS})
        PlainTextBox::keepStorable(box);
    digitsOnly(MEB_Nhap_HS, 8);
    digitsOnly(MEB1_nhap_HS, 4);
    // The two digit boxes hold short numbers and are placed again, narrower than the loop made
    // them. The second stands in the sixth row: 240 + 5 * 450 = 2490.
    Twips::place(MEB_Nhap_HS, 1920, 240, 1575, 345);
    Twips::place(MEB1_nhap_HS, 1920, 240 + 5 * 450, 1575, 345);

    int left = 240;
    for (QPushButton *b : {Cmd1_Nhap_HS, Cmd2_Nhap_HS, Cmd3_Nhap_HS, Cmd4_Nhap_HS}) {
        Twips::place(b, left, 3120, 555, 375);
        left += 555;
    }
    // Four move buttons of 555 end at 2460; the gap of 120 starts the editing buttons at 2580.
    left += 120;
    for (QPushButton *b : {Cmd5_Nhap_HS, Cmd6_Nhap_HS, Command1, Cmd7_Nhap_HS}) {
        Twips::place(b, left, 3120, 855, 375);
        left += 855;
    }
    Twips::place(Cmd10_Nhap_HS, 240, 3615, 2220, 375);
    Twips::place(Cmd8_Nhap_HS, 4020, 3615, 855, 375);
    Twips::place(Cmd9_Nhap_HS, 5955, 3615, 855, 375);
    Twips::resize(this, 7080, 4260);
    setFixedSize(size());

    // Enter moves on like Tab in every box and button of the window.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // toggled also fires when RecordDisplay changes the tick in code, so the caption follows both
    // the user and the record.
    connect(Check1_Nhap_HS, &QCheckBox::toggled, this, [this] { Trap([this] { Check1_Nhap_HS_Click(); }); });
    const std::pair<QPushButton *, void (FrmNhap_HS::*)()> handlers[] = {
        {Cmd1_Nhap_HS, &FrmNhap_HS::Cmd1_Nhap_HS_Click}, {Cmd2_Nhap_HS, &FrmNhap_HS::Cmd2_Nhap_HS_Click},
        {Cmd3_Nhap_HS, &FrmNhap_HS::Cmd3_Nhap_HS_Click}, {Cmd4_Nhap_HS, &FrmNhap_HS::Cmd4_Nhap_HS_Click},
        {Cmd5_Nhap_HS, &FrmNhap_HS::Cmd5_Nhap_HS_Click}, {Cmd6_Nhap_HS, &FrmNhap_HS::Cmd6_Nhap_HS_Click},
        {Command1, &FrmNhap_HS::Command1_Click},         {Cmd7_Nhap_HS, &FrmNhap_HS::Cmd7_Nhap_HS_Click},
        {Cmd8_Nhap_HS, &FrmNhap_HS::Cmd8_Nhap_HS_Click}, {Cmd9_Nhap_HS, &FrmNhap_HS::Cmd9_Nhap_HS_Click},
        {Cmd10_Nhap_HS, &FrmNhap_HS::Cmd10_Nhap_HS_Click},
    };
    // The handler pointer is captured by value, because the table and the loop variable are gone
    // by the time a button is clicked.
    for (const auto &[b, handler] : handlers)
        connect(b, &QPushButton::clicked, this, [this, handler] { Trap([this, handler] { (this->*handler)(); }); });
    // Runs last, since it fills and enables the controls set up above.
    Trap([this] { load(); });
}

FrmNhap_HS::~FrmNhap_HS()
{
    // Withdraws the shared pointer before the cursor is destroyed with this window, but leaves it
    // alone if it points to another cursor by now.
    if (AppState.StudentCursor == &Data_Nhap_HS)
        AppState.StudentCursor = nullptr;
}

void FrmNhap_HS::load()
{
    CenterForm(this);
    Cmd6_Nhap_HS->setEnabled(false);
    // Shares this window's cursor through AppState; the destructor takes it back.
    AppState.StudentCursor = &Data_Nhap_HS;
    BindRecordSource(Data_Nhap_HS, Query::wholeTable(HS::table));
    m_recordCount = Data_Nhap_HS.recordCount();
    if (m_recordCount != 0) {
        Data_Nhap_HS.moveLast();
        RecordDisplay(true);
        // On the last record there is nothing after it, so only the moves backwards are offered.
        ShowHideCommand(true, true, false, false);
    } else {
        RecordDisplay(false);
        ShowHideCommand(false, false, false, false);
        // This also turns off Cmd5 and Cmd10, so the two lines that enable them must follow it.
        setBrowsingButtons(false);
        // A class list is the quickest way to fill an empty register.
        Cmd5_Nhap_HS->setEnabled(true);
        Cmd10_Nhap_HS->setEnabled(true);
    }
}

void FrmNhap_HS::RecordDisplay(bool show)
{
    if (!show) {
        for (QLineEdit *box : {MEB_Nhap_HS, Text1_Nhap_HS, Text2_Nhap_HS, Text3_nhap_HS, MEB1_nhap_HS})
            box->clear();
        Check1_Nhap_HS->setChecked(false);
        // setChecked sends no signal when the tick does not change, so the caption is set
        // explicitly as well.
        Check1_Nhap_HS_Click();
        // An empty snapshot means that no stored row is shown, and mayLeaveShownRow then has
        // nothing to ask about.
        m_shownTexts.clear();
        return;
    }
    const RecordCursor &c = Data_Nhap_HS;
    // A null code shows as an empty box rather than as 0, which refuseCode would take for a
    // missing code.
    MEB_Nhap_HS->setText(c.isNull(HS::Ma_hoc_sinh) ? QString() : QString::number(c.integer(HS::Ma_hoc_sinh)));
    Text1_Nhap_HS->setText(c.text(HS::Ten_hoc_sinh));
    Text2_Nhap_HS->setText(c.text(HS::Lop));
    Text3_nhap_HS->setText(c.text(HS::Khoa_hoc));
    // Any value but 0 is male; an unknown sex shows unticked.
    Check1_Nhap_HS->setChecked(!c.isNull(HS::Gioi_tinh) && c.integer(HS::Gioi_tinh) != 0);
    Check1_Nhap_HS_Click();
    MEB1_nhap_HS->setText(QString::number(c.integer(HS::Nam_nhap_hoc)));
    // Taken from the boxes after they are filled, not from the record, so a value that a box shows
    // differently is not mistaken for an edit.
    m_shownTexts = boxTexts();
}

QStringList FrmNhap_HS::boxTexts() const
{
    // Has six entries whatever the boxes hold, so it can't be confused with the empty list that
    // marks "no row shown".
    return {MEB_Nhap_HS->text(), Text1_Nhap_HS->text(), Text2_Nhap_HS->text(), Text3_nhap_HS->text(),
            MEB1_nhap_HS->text(), Check1_Nhap_HS->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
}

bool FrmNhap_HS::mayLeaveShownRow()
{
    // Returns true at once for an untouched row or for none; otherwise the teacher decides whether
    // the unsaved changes may be dropped. Callers must ask before they move the cursor, because
    // RecordDisplay overwrites the boxes.
    if (m_shownTexts.isEmpty() || boxTexts() == m_shownTexts)
        return true;
    return Messages::ask(QStringLiteral("Bạn đã sửa học sinh này nhưng chưa chọn \"Sửa\" để ghi lại.\n"
                                        "Bạn có bỏ các sửa đổi đó để sang học sinh khác không ?"),
                         QStringLiteral("Thông báo"), Messages::Icon::Exclamation);
}

void FrmNhap_HS::ShowHideCommand(bool first, bool previous, bool next, bool last)
{
    Cmd1_Nhap_HS->setEnabled(first);
    Cmd2_Nhap_HS->setEnabled(previous);
    Cmd3_Nhap_HS->setEnabled(next);
    Cmd4_Nhap_HS->setEnabled(last);
}

void FrmNhap_HS::setBrowsingButtons(bool on)
{
    // Covers the editing and searching buttons, but not the four moves, which ShowHideCommand
    // handles, nor Cmd6, which is enabled only while a new student is entered.
    for (QPushButton *b : {Command1, Cmd5_Nhap_HS, Cmd7_Nhap_HS, Cmd8_Nhap_HS, Cmd10_Nhap_HS})
        b->setEnabled(on);
}

void FrmNhap_HS::Check1_Nhap_HS_Click()
{
    Check1_Nhap_HS->setText(Check1_Nhap_HS->isChecked() ? QStringLiteral("Nam") : QStringLiteral("Nữ"));
}

void FrmNhap_HS::Cmd1_Nhap_HS_Click()
{
    // The count is tested first, so an empty register neither asks about edits nor moves the
    // cursor.
    if (m_recordCount == 0 || !mayLeaveShownRow())
        return;
    Data_Nhap_HS.moveFirst();
    ShowHideCommand(false, false, true, true);
    RecordDisplay(true);
}

void FrmNhap_HS::Cmd2_Nhap_HS_Click()
{
    if (m_recordCount == 0 || !mayLeaveShownRow())
        return;
    Data_Nhap_HS.movePrevious();
    // The start is noticed only on stepping past it. From the second record one press lands on the
    // first with all four moves still enabled; the next press reaches BOF, steps back onto the
    // first and then disables the moves backwards.
    if (Data_Nhap_HS.atBOF()) {
        Data_Nhap_HS.moveNext();
        ShowHideCommand(false, false, true, true);
    } else {
        ShowHideCommand(true, true, true, true);
    }
    RecordDisplay(true);
}

void FrmNhap_HS::Cmd3_Nhap_HS_Click()
{
    if (m_recordCount == 0 || !mayLeaveShownRow())
        return;
    Data_Nhap_HS.moveNext();
    // The mirror of the step backwards: passing the last record reaches EOF, so the cursor returns
    // to it before RecordDisplay reads the fields.
    if (Data_Nhap_HS.atEOF()) {
        Data_Nhap_HS.movePrevious();
        ShowHideCommand(true, true, false, false);
    } else {
        ShowHideCommand(true, true, true, true);
    }
    RecordDisplay(true);
}

void FrmNhap_HS::Cmd4_Nhap_HS_Click()
{
    if (m_recordCount == 0 || !mayLeaveShownRow())
        return;
    Data_Nhap_HS.moveLast();
    ShowHideCommand(true, true, false, false);
    RecordDisplay(true);
}

void FrmNhap_HS::browseLast()
{
    // Counts again, because the table may have grown or stayed empty since the last count.
    m_recordCount = Data_Nhap_HS.recordCount();
    if (m_recordCount != 0) {
        Data_Nhap_HS.moveLast();
        RecordDisplay(true);
        ShowHideCommand(true, true, false, false);
        setBrowsingButtons(true);
    } else {
        // With no record to show only the moves are turned off; the remaining buttons are left to
        // the caller.
        ShowHideCommand(false, false, false, false);
    }
    Cmd6_Nhap_HS->setEnabled(false);
}

void FrmNhap_HS::Cmd5_Nhap_HS_Click()
{
    // The caption is the mode switch: with "Thêm" the press begins an entry, with "Huỷ" it
    // abandons one. Code that ends an entry must therefore put the caption back, as
    // Cmd6_Nhap_HS_Click does.
    if (Cmd5_Nhap_HS->text() == addCaption) {
        RecordDisplay(false);
        Cmd5_Nhap_HS->setText(cancelCaption);
        Cmd5_Nhap_HS->setAccessibleName(cancelCaption);
        // Turns this button off too, so it is enabled again right after; otherwise the entry could
        // not be cancelled.
        setBrowsingButtons(false);
        Cmd5_Nhap_HS->setEnabled(true);
        Cmd6_Nhap_HS->setEnabled(true);
        ShowHideCommand(false, false, false, false);
        MEB_Nhap_HS->setFocus();
        return;
    }
    Cmd5_Nhap_HS->setText(addCaption);
    Cmd5_Nhap_HS->setAccessibleName(addCaption);
    // An empty table leaves the other buttons as the entry had them.
    Cmd10_Nhap_HS->setEnabled(true);
    // Abandoning an entry shows the last record, not necessarily the one that was on screen
    // before.
    browseLast();
}

StudentRow FrmNhap_HS::entry() const
{
    StudentRow e;
    // The label's text goes along with the box text for both numbers, which ties the conversion to
    // the field the teacher sees.
    e.code = Numbers::BoxInt32(MEB_Nhap_HS->text(), Label1->text());
    e.name = PlainText::nameForm(Text1_Nhap_HS->text());
    e.className = PlainText::nameForm(Text2_Nhap_HS->text());
    e.course = PlainText::nameForm(Text3_nhap_HS->text());
    e.sex = Check1_Nhap_HS->isChecked() ? 1 : 0;
    // A blank year is not converted; e.year keeps the value a new StudentRow has.
    if (!MEB1_nhap_HS->text().isEmpty())
        e.year = Numbers::BoxInt16(MEB1_nhap_HS->text(), Label6->text());
    return e;
}

bool FrmNhap_HS::refuseCode(qint32 code, bool checkStudents)
{
    QString refusal;
    // The tests run from the cheapest on: a zero code needs no lookup, and a living owner is
    // reported before leftover rows, since that student may well have results too. checkStudents
    // is false for a caller that has already searched the students itself.
    if (code == 0)
        refusal = QStringLiteral("Bạn đã không nhập mã số cho học sinh này !");
    else if (checkStudents && StudentStore::studentHasCode(AppState.DatabaseName, code))
        refusal = QStringLiteral("Mã này đã tồn tại bạn chọn mã khác cho học sinh này !");
    else if (StudentStore::codeHasRows(AppState.DatabaseName, code))
        // Results or requests of a deleted student still carry this code; a new
        // owner would be given them.
        refusal = QStringLiteral("Mã này vẫn còn kết quả học tập hoặc yêu cầu của một học sinh đã xoá,"
                                 " bạn chọn mã khác cho học sinh này !");
    if (refusal.isEmpty())
        return false;
    Messages::notice(refusal);
    // Puts the teacher back in the code box; true tells the caller to stop without saving.
    MEB_Nhap_HS->setFocus();
    return true;
}

bool FrmNhap_HS::confirmTexts()
{
    // Stops at the first box that is not confirmed, so the later ones are not asked about in the
    // same attempt.
    for (QLineEdit *box : {Text1_Nhap_HS, Text2_Nhap_HS, Text3_nhap_HS})
        if (!PlainTextBox::confirmStorable(box))
            return false;
    return true;
}

void FrmNhap_HS::Cmd6_Nhap_HS_Click()
{
    if (!confirmTexts())
        return;
    const StudentRow e = entry();
    // Tested before the search, so that a missing code gets its own message and no lookup is made
    // for 0.
    if (e.code == 0) {
        refuseCode(0, false);
        return;
    }
    Data_Nhap_HS.findFirst({{columnName(HS::Ma_hoc_sinh), e.code}});
    if (!Data_Nhap_HS.noMatch()) {
        Messages::notice(QStringLiteral("Mã này đã tồn tại bạn chọn mã khác cho học sinh này !"));
        MEB_Nhap_HS->setFocus();
        return;
    }
    // The search above has covered existing students, so only rows left under the code remain to
    // be checked.
    if (refuseCode(e.code, false))
        return;
    Data_Nhap_HS.refresh();
    ++m_recordCount;
    StudentStore::addStudent(Store::of(AppState.DatabaseName), Data_Nhap_HS, e);
    // The added student is expected at the end of the cursor, the same place browseLast shows.
    Data_Nhap_HS.moveLast();
    RecordDisplay(true);
    setBrowsingButtons(true);
    // Ends the entry: saving is off and the caption returns to "Thêm", so the next press of Cmd5
    // starts a new entry rather than cancelling one.
    Cmd6_Nhap_HS->setEnabled(false);
    ShowHideCommand(true, true, true, true);
    Cmd5_Nhap_HS->setText(addCaption);
    Cmd5_Nhap_HS->setAccessibleName(addCaption);
    MEB_Nhap_HS->setFocus();
}

void FrmNhap_HS::Command1_Click()
{
    if (!confirmTexts())
        return;
    // An unchanged code skips the check below, because the student's own results would make
    // refuseCode turn it down. Changing 120 to 121 is checked; keeping 120 is not.
    const StudentRow e = entry();
    // A code of nobody, or one that belongs to someone else, would give this
    // student's results to the wrong person.
    if ((e.code == 0 || e.code != Data_Nhap_HS.integer(HS::Ma_hoc_sinh)) && refuseCode(e.code, true))
        return;
    // The fields are set inside a callback, so changeStudent decides when the cursor's record is
    // filled.
    StudentStore::changeStudent(Store::of(AppState.DatabaseName), Data_Nhap_HS,
                                [&] { StudentStore::setFields(Data_Nhap_HS, e); });
    // The saved texts become the new snapshot; without this, moving on would ask about changes
    // already written.
    m_shownTexts = boxTexts();
}

void FrmNhap_HS::Cmd7_Nhap_HS_Click()
{
    if (!Messages::ask(QStringLiteral("Bạn có chắc chắn xoá Học sinh này không ?"), QStringLiteral("Xóa một học sinh"),
                       Messages::Icon::Exclamation))
        return;
    if (Data_Nhap_HS.recordCount() == 0) {
        Messages::notice(QStringLiteral("Không có học sinh nào để xóa !"));
        return;
    }
    StudentStore::deleteStudent(Store::of(AppState.DatabaseName), Data_Nhap_HS);
    // Moves off the deleted record to the one after it. If the last was deleted, the cursor steps
    // back to the new last record, and if none remains the boxes are emptied.
    Data_Nhap_HS.moveNext();
    if (!Data_Nhap_HS.atEOF()) {
        RecordDisplay(true);
    } else if (Data_Nhap_HS.recordCount() == 0) {
        RecordDisplay(false);
    } else {
        Data_Nhap_HS.movePrevious();
        RecordDisplay(true);
    }
    --m_recordCount;
}

void FrmNhap_HS::Cmd8_Nhap_HS_Click()
{
    // Hands the search window the number in the code box as its starting code.
    AppState.SearchStudentCode = Numbers::RoundToInt32(Numbers::LeadingNumber(MEB_Nhap_HS->text()));
    Modal::show(Windows::get<Frm_TimHS>());
}

void FrmNhap_HS::Cmd9_Nhap_HS_Click()
{
    close();
}

void FrmNhap_HS::Cmd10_Nhap_HS_Click()
{
    auto *list = Windows::get<Frm_NhapDanhSach>();
    // The window may report additions more than once before it closes, so the numbers are summed.
    int added = 0;
    connect(list, &Frm_NhapDanhSach::studentsAdded, this, [&added](int n) { added += n; });
    Modal::show(list);
    // Nothing was added: the shown record and the cursor's position stay as they were.
    if (added == 0)
        return;
    // The new students come last in stored order: show the last of them.
    Data_Nhap_HS.refresh();
    browseLast();
}

bool FrmNhap_HS::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier, so that flag is masked out; combinations
        // such as Shift+Enter do not move the focus.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // The box keeps the key; the focus moves on once it has it.
            QMetaObject::invokeMethod(this, [this] { focusNextChild(); }, Qt::QueuedConnection);
        }
    }
    // The key is passed on rather than swallowed, so the focused control still handles Enter
    // itself.
    return QDialog::eventFilter(watched, event);
}

void FrmNhap_HS::reject()
{
    // QDialog calls reject on Esc; sending it to the close handler makes Esc and the "Đóng" button
    // end the window the same way.
    Trap([this] { Cmd9_Nhap_HS_Click(); });
}

// The QDialog version would call reject, which in this class asks to close again; the QWidget one
// just accepts the event.
void FrmNhap_HS::closeEvent(QCloseEvent *event)
{
    // Not the dialog's own close step, which would only hide the window.
    QWidget::closeEvent(event);
}
