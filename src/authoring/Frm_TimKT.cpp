/*
 * Asks for a test number and has the test editor look it up. The search itself is the editor's
 * FindTest, which loads the test when it is found; this window closes either way and gives a
 * notice only when nothing was found.
 */
#include "Frm_TimKT.h"

#include "DigitBox.h"
#include "ErrorTrap.h"
#include "Frm_KiemTra.h"
#include "Helpers.h"
#include "Messages.h"
#include "TestRecordRules.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Frm_TimKT::Frm_TimKT(Frm_KiemTra &editor)
    : QWidget(&editor, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_editor(&editor)
{
    setObjectName(QStringLiteral("Frm_TimKT"));
    setWindowTitle(QStringLiteral("Tìm một đề kiểm tra"));
    Twips::resize(this, 3915, 1155);
    setFixedSize(size());

    Label1 = new QLabel(QStringLiteral("Hãy nhập vào thứ tự đề cần tìm"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(Twips::toPixels(180), Twips::toPixels(210));
    Label1->adjustSize();
    MaskEdBox1 = new QLineEdit(this);
    MaskEdBox1->setObjectName(QStringLiteral("MaskEdBox1"));
    MaskEdBox1->setAccessibleName(Label1->text());
    // A test number: digits, with a sign in front for a negative one.
    MakeDigitBox(MaskEdBox1, QStringLiteral("[-+]?[0-9]{0,5}"));
    Twips::place(MaskEdBox1, 180, 510, 2475, 345);
    Command1 = new QPushButton(QStringLiteral("Đồng ý"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Twips::place(Command1, 2820, 150, 1005, 375);
    Command2 = new QPushButton(QStringLiteral("Huỷ bỏ"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Twips::place(Command2, 2820, 630, 1005, 375);

    // The prompt is never hidden behind the buttons, whatever the font's width.
    const int room = Twips::fromPixels(Label1->geometry().right()) + 120 - 2820;
    // Positive when the prompt's right edge plus a gap of 120 passes the buttons' left edge at
    // 2820. A prompt ending at 2900 gives 2900 + 120 - 2820 = 200, so the buttons move right and
    // the window widens by 200 twips.
    if (room > 0) {
        for (QPushButton *b : {Command1, Command2})
            b->move(b->x() + Twips::toPixels(room), b->y());
        setFixedSize(width() + Twips::toPixels(room), height());
    }

    connect(Command1, &QPushButton::clicked, this, [this] { Trap([&] { Command1_Click(); }); });
    // This is a plain widget, not a QDialog, so the default button does not answer Enter by
    // itself.
    connect(MaskEdBox1, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    CenterForm(this);
    Trap([] { BuildTestQueries(); });
}

void Frm_TimKT::Command1_Click()
{
    const qint16 n = NumberBoxValue(MaskEdBox1->text(), NumberBoxCaption(TestKind::Choose, -1));
    if (!m_editor)
        return;
    const bool found = m_editor->FindTest(n);
    // Closed before the notice, so the message does not appear over a search window that is
    // already finished.
    close();
    if (!found)
        Messages::notice(QStringLiteral("Không có đề bạn đang tìm  !"));
}

// Close requests from the window system, such as Alt+F4, are refused. Those made by the program's
// own close(), from Command2 or after a search, go through.
void Frm_TimKT::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}
