/*
 * Asks for a frame count and a paper size and leaves both in AppState. "Đồng ý" stores the answer,
 * checks the count and closes only when it is accepted; a refused count leaves the window open for
 * another try. Cancelling, Escape and the close box all pass through closeEvent, which replaces
 * the count by -1 unless m_answered was set.
 */
#include "Frm_TL.h"

#include "AppState.h"
#include "DigitBox.h"
#include "ErrorTrap.h"
#include "Helpers.h"
#include "Messages.h"
#include "Numbers.h"
#include "ReportAverages.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Frm_TL::Frm_TL(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("Bạn hãy cho số liều của môn (cả liều thi hết môn)"), this)),
      Text1(new QLineEdit(this)), Frame1(new QGroupBox(QStringLiteral("Chọn khổ giấy"), this)),
      Option1(new QRadioButton(QStringLiteral("Khổ giấy A4"), Frame1)),
      Label2(new QLabel(QStringLiteral("(Số liều <=30)"), Frame1)),
      Option2(new QRadioButton(QStringLiteral("Khổ giấy A3"), Frame1)),
      Label3(new QLabel(QStringLiteral("(Số liều >30)"), Frame1)),
      Command1(new QPushButton(QStringLiteral("Đồng ý"), this)), Command2(new QPushButton(QStringLiteral("Huỷ"), this))
{
    setObjectName(QStringLiteral("Frm_TL"));
    setWindowTitle(QStringLiteral("Cho số liều"));
    const std::pair<QObject *, const char *> named[] = {
        {Label1, "Label1"}, {Text1, "Text1"},   {Frame1, "Frame1"},     {Option1, "Option1"},  {Label2, "Label2"},
        {Option2, "Option2"}, {Label3, "Label3"}, {Command1, "Command1"}, {Command2, "Command2"}};
    for (const auto &[control, name] : named)
        control->setObjectName(QLatin1String(name));
    // Three digits, as the count's mask allows.
    MakeDigitBox(Text1, QStringLiteral("[0-9]{0,3}"));
    Text1->setAccessibleName(QStringLiteral("Bạn hãy cho số liều của môn (cả liều thi hết môn)"));
    Label1->setBuddy(Text1);
    Command1->setDefault(true);
    Command2->setAutoDefault(false);

    Twips::place(Label1, 240, 180, 4800, 285);
    Twips::place(Text1, 240, 540, 900, 345);
    Twips::place(Frame1, 240, 1020, 4800, 1095);
    Twips::place(Option1, 240, 300, 1800, 300);
    Twips::place(Label2, 2160, 300, 2400, 300);
    Twips::place(Option2, 240, 660, 1800, 300);
    Twips::place(Label3, 2160, 660, 2400, 300);
    Twips::place(Command1, 1080, 2280, 1335, 405);
    Twips::place(Command2, 2760, 2280, 1335, 405);
    Twips::resize(this, 5280, 2900);
    // Fixes the size the line above has just set, so it must follow it.
    setFixedSize(size());

    connect(Command1, &QPushButton::clicked, this, [this] { Trap([this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { Trap([this] { Command2_Click(); }); });
    Option1->setChecked(true);
    Trap([this] { CenterForm(this); });
}

void Frm_TL::offerCount(int frames)
{
    Text1->setText(QString::number(frames));
    Text1->selectAll();
}

void Frm_TL::Command1_Click()
{
    const qint16 count = Numbers::BoxInt16(Text1->text(), QStringLiteral("số liều"));
    AppState.ReportFrameCount = count;
    // The two options share the parent Frame1, which makes them exclusive, so Option1 unchecked
    // means Option2. Paper and count are stored before the count is checked; a refused count does
    // not outlast the window, because the next try or closeEvent writes over it.
    AppState.ReportPaper = Option1->isChecked() ? 1 : 2;
    if (!FrameCountAccepted(count)) {
        Messages::notice(FrameCountRefusal(count), QStringLiteral("Thông báo lỗi"));
        Text1->setFocus();
        return;
    }
    // Must come before close(), which runs closeEvent at once: otherwise the accepted count would
    // be lost to -1.
    m_answered = true;
    close();
}

void Frm_TL::Command2_Click()
{
    close();
}

// Escape arrives here; going through close() makes closeEvent run and mark the cancel.
void Frm_TL::reject()
{
    Trap([this] { Command2_Click(); });
}

void Frm_TL::closeEvent(QCloseEvent *event)
{
    // Leaving in any way but an accepted count is a cancel, so no print runs
    // with an answer the teacher did not give this time.
    if (!m_answered)
        AppState.ReportFrameCount = -1;
    // QDialog's own closeEvent would call reject(), which here asks for close() again; QWidget's
    // only accepts the event.
    QWidget::closeEvent(event);
}
