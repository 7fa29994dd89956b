/*
 * Shows one question with its picture and takes the number of the choice thought right. The
 * constructor lays everything out in design twips and routes clicks and keys to three handlers.
 * Two of them enlarge or restore the picture or the question through ToggleEnlarged. The third
 * confirms the answer, compares it with the record under the run's cursor, adds points to
 * AppState.RunScore and advances the run. The run has to be handed over with setRun first, as
 * without one a confirmed answer does nothing.
 */
#include "Frm_ChonDung1n.h"

#include "AppState.h"
#include "DigitBox.h"
#include "Enlarge.h"
#include "ErrorTrap.h"
#include "ImageView.h"
#include "Messages.h"
#include "RichTextBox.h"
#include "ScaledLayout.h"
#include "Schema.h"
#include "StudyCaptions.h"
#include "TestRun.h"
#include "TestScoring.h"
#include "Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Places that a restored question or picture returns to. Their widths, 4215 and 4665, are repeated
// as the normal widths in the click handlers and must stay equal to them: a restored control of
// another width would count as enlarged and could not be enlarged again.
const QRect QuestionHome(150, 900, 4215, 2355);
const QRect PictureHome(4710, 600, 4665, 4635);
const QRect Enlarged(100, 100, 9400, 5200); // twips
const int DesignWidth = 9600;
const int DesignHeight = 5760;

// The label is sized to its text here, so the caller only has to give it a position.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->adjustSize();
    return label;
}

} // namespace

Frm_ChonDung1n::Frm_ChonDung1n(QWidget *parent)
    : QWidget(parent), Label1(MakeLabel(this, "Label1", QStringLiteral("Đề thứ:"))),
      Text_TTD(new QLineEdit(this)), Label2(MakeLabel(this, "Label2", QStringLiteral("Câu hỏi:"))),
      RTB_CauHoi(new RichTextBox(this)),
      Label3(MakeLabel(this, "Label3", QStringLiteral("Hình bài kiểm tra"))),
      IEd_Hinh(new ImageView(this)),
      Label4(MakeLabel(this, "Label4", QStringLiteral("Theo bạn câu số mấy là đúng:"))),
      MEB_CauDung(new QLineEdit(this)),
      Label5(new QLabel(QStringLiteral("Bạn hãy chọn \"Đồng ý\" nếu bạn đã chọn câu số mấy là cây đúng "), this)),
      Command1(new QPushButton(QStringLiteral("Đồng ý"), this))
{
    setObjectName(QStringLiteral("Frm_ChonDung1n"));
    setWindowTitle(QStringLiteral("Kiểm tra chọn đúng 1 - n"));
    Twips::resize(this, DesignWidth, DesignHeight);
    // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent
    // would not see plain hovering.
    setMouseTracking(true);
    // A maximised window shows the whole design larger: question, picture and
    // boxes follow the window's size.
    m_layout = new ScaledLayout(this, DesignWidth, DesignHeight);
    m_layout->move(Label1, {180, 150});
    m_layout->move(Label2, {180, 630});
    m_layout->move(Label3, {4710, 330});
    m_layout->move(Label4, {180, 3450});

    Text_TTD->setObjectName(QStringLiteral("Text_TTD"));
    Text_TTD->setReadOnly(true);
    Text_TTD->setAccessibleName(QStringLiteral("Đề thứ:"));
    m_layout->place(Text_TTD, {990, 120, 705, 315}, ScaledGrowth::Across);

    RTB_CauHoi->setObjectName(QStringLiteral("RTB_CauHoi"));
    RTB_CauHoi->setAccessibleName(QStringLiteral("Câu hỏi:"));
    RTB_CauHoi->setLocked(true);
    m_layout->place(RTB_CauHoi, {180, 900, 4215, 2355});

    IEd_Hinh->setObjectName(QStringLiteral("IEd_Hinh"));
    IEd_Hinh->setAccessibleName(QStringLiteral("Hình bài kiểm tra"));
    // The picture must be able to take keyboard focus, or the key handling in eventFilter would
    // not be reached for it.
    IEd_Hinh->setFocusPolicy(Qt::StrongFocus);
    m_layout->place(IEd_Hinh, PictureHome);

    MEB_CauDung->setObjectName(QStringLiteral("MEB_CauDung"));
    MEB_CauDung->setAccessibleName(QStringLiteral("Theo bạn câu số mấy là đúng:"));
    // The answer is a number of at most two digits.
    MakeDigitBox(MEB_CauDung, QStringLiteral("[0-9]{0,2}"));
    m_layout->place(MEB_CauDung, {2940, 3420, 555, 315}, ScaledGrowth::Across);

    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    m_layout->place(Label5, {180, 3900, 4215, 495});

    Command1->setObjectName(QStringLiteral("Command1"));
    m_layout->place(Command1, {1740, 4560, 1095, 375}, ScaledGrowth::Across);
    Command1->setDefault(true);

    Label4->setBuddy(MEB_CauDung);
    setTabOrder(MEB_CauDung, Command1);

    // Handlers run inside Trap because Qt does not support exceptions that leave a slot.
    connect(Command1, &QPushButton::clicked, this, [this] { Trap([&] { Command1_Click(); }); });
    // Enter in the answer box confirms, as the button does.
    connect(MEB_CauDung, &QLineEdit::returnPressed, this, [this] { Trap([&] { Command1_Click(); }); });
    connect(IEd_Hinh, &ImageView::clicked, this, [this] { Trap([&] { IEd_Hinh_Click(); }); });
    connect(RTB_CauHoi, &RichTextBox::clicked, this, [this] { Trap([&] { RTB_CauHoi_Click(); }); });
    connect(RTB_CauHoi, &RichTextBox::mouseDown, this, [] { HideWorkspaceCaptions(true); });
    connect(IEd_Hinh, &ImageView::mouseMoved, this, [] { HideWorkspaceCaptions(true); });
    IEd_Hinh->installEventFilter(this);
    // The filter sits on the inner text editor, which is the object eventFilter compares with, and
    // not on the RichTextBox around it.
    RTB_CauHoi->editor()->installEventFilter(this);
    MEB_CauDung->setFocus();
}

void Frm_ChonDung1n::mouseMoveEvent(QMouseEvent *event)
{
    HideWorkspaceCaptions(true);
    QWidget::mouseMoveEvent(event);
}

// Returning true consumes the key, so the editor or picture does not handle it a second time.
// Other keys and other objects go on to the base class.
bool Frm_ChonDung1n::eventFilter(QObject *watched, QEvent *event)
{
    // Without a mouse, Space or Enter on the picture or the question enlarges
    // and restores it as a click does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == IEd_Hinh) {
                Trap([&] { IEd_Hinh_Click(); });
                return true;
            }
            if (watched == RTB_CauHoi->editor()) {
                Trap([&] { RTB_CauHoi_Click(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The list names the controls to hide while the picture is large, so the picture itself must not
// be in it. A first click finds width 4665, moves the picture to the 9400 wide place and hides the
// rest; the next finds 9400, which is not 4665, and brings everything back.
void Frm_ChonDung1n::IEd_Hinh_Click()
{
    QList<QWidget *> others = {Label1, Label2, Label3, Label4, Label5, Text_TTD, RTB_CauHoi, MEB_CauDung, Command1};
    ToggleEnlarged(*m_layout, IEd_Hinh, 4665, PictureHome, Enlarged, others);
}

// Same toggle for the question, with 4215 as the normal width; here the picture is among the
// hidden controls and the question is left out.
void Frm_ChonDung1n::RTB_CauHoi_Click()
{
    QList<QWidget *> others = {Label1, Label2, Label3, Label4, Label5, Text_TTD, IEd_Hinh, MEB_CauDung, Command1};
    ToggleEnlarged(*m_layout, RTB_CauHoi, 4215, QuestionHome, Enlarged, others);
}

// Refusing the confirmation puts the focus back in the answer box and leaves score and run
// untouched.
void Frm_ChonDung1n::Command1_Click()
{
    const QString answer = MEB_CauDung->text();
    if (!Messages::ask(QStringLiteral("Bạn có chắc chắn chọn câu ") + answer + QStringLiteral("  không  ?"),
                       QStringLiteral("Thông báo"), Messages::Icon::Exclamation)) {
        MEB_CauDung->setFocus();
        return;
    }
    if (!m_run)
        return;
    // This is a reference to the run's own cursor, so the answer is compared and the points are
    // read before Advance is called.
    const RecordCursor &test = m_run->cursor();
    if (TestScoring::IsRightChoice(test.field(Schema::Chon_dung_135::Cau_dung), answer))
        AppState.RunScore = TestScoring::AddPoints(AppState.RunScore, test.number(Schema::Chon_dung_135::Diem));
    else
        Messages::notice(QStringLiteral("Bạn đã trả lời sai câu này\n   Chọn OK để tiếp tục"));
    // A right and a wrong answer both move the run on; a wrong one only shows a notice and leaves
    // the score as it was.
    m_run->Advance();
}
