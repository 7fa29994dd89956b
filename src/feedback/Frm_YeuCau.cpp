/*
 * Lets the signed-in student edit one request for the current subject. The constructor builds the
 * window and ends with Form_Load, which puts the stored request into the editor; Command2_Click
 * turns the edited document back into RTF bytes and writes them. Loading and saving use the same
 * pair of codes from AppState, so a save replaces the request that was loaded. The other way out,
 * Command1, closes without writing.
 */
#include "Frm_YeuCau.h"

#include "Messages.h"

#include "AccessibleNames.h"
#include "AppState.h"
#include "ElasticLayout.h"
#include "ErrorTrap.h"
#include "FontCommand.h"
#include "Helpers.h"
#include "RequestRows.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "Spelling.h"
#include "Store.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

Frm_YeuCau::Frm_YeuCau(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label2(new QLabel(QStringLiteral("Các yêu cầu của bạn được gõ ở đây"), this)), RichTextBox1(new RichTextBox(this)),
      Label1(new QLabel(QStringLiteral("Mã học sinh"), this)), Text1(new QLineEdit(this)),
      Command2(new QPushButton(QStringLiteral("Đồng ý"), this)), Command1(new QPushButton(QStringLiteral("Huỷ bỏ"), this)),
      Cmd_Font(new QPushButton(QStringLiteral("Font chữ..."), this))
{
    setObjectName(QStringLiteral("Frm_YeuCau"));
    setWindowTitle(QStringLiteral("Các yêu cầu của bạn"));
    for (auto [w, name] : {std::pair<QWidget *, const char *>{Label2, "Label2"}, {RichTextBox1, "RichTextBox1"},
                           {Label1, "Label1"}, {Text1, "Text1"}, {Command2, "Command2"}, {Command1, "Command1"},
                           {Cmd_Font, "Cmd_Font"}})
        w->setObjectName(QString::fromLatin1(name));
    Text1->setReadOnly(true);
    QFont big = Text1->font();
    big.setPointSize(12);
    Text1->setFont(big);
    Label2->setBuddy(RichTextBox1->editor());
    Spelling::attach(RichTextBox1->editor());
    Label1->setBuddy(Text1);
    // A QDialog presses an auto-default button when Enter is hit in a line edit; with this off,
    // Enter in Text1 neither sends nor discards the request.
    Command2->setAutoDefault(false);
    Command1->setAutoDefault(false);
    Cmd_Font->setAutoDefault(false);

    auto *layout = new ElasticLayout(this, 6690, 4140);
    layout->place(Label2, 120, 60, 4995, 255);
    layout->place(RichTextBox1, 120, 330, 4995, 3585, Stretch::grow(1, 1));
    layout->place(Label1, 5235, 330, 1335, 255, Stretch::move(1, 0));
    layout->place(Text1, 5235, 600, 1335, 375, Stretch::move(1, 0));
    layout->place(Command2, 5235, 1200, 1335, 405, Stretch::move(1, 0));
    layout->place(Command1, 5235, 1725, 1335, 405, Stretch::move(1, 0));
    layout->place(Cmd_Font, 5235, 2400, 1335, 405, Stretch::move(1, 0));
    // The size reached here becomes the smallest allowed, so resizing can only enlarge the editor
    // and push the right-hand column outwards.
    setMinimumSize(size());

    connect(Command2, &QPushButton::clicked, this, [this] { Trap([this] { Command2_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Trap([this] { close(); }); });
    connect(Cmd_Font, &QPushButton::clicked, this, [this] { Trap([this] { ChangeFont(RichTextBox1, this); }); });
    NameControls(this);
    Trap([this] { Form_Load(); });
}

void Frm_YeuCau::Form_Load()
{
    CenterForm(this);
    Text1->setText(QString::number(AppState.Ma_hoc_sinh));
    // With no stored request the editor simply stays empty.
    if (const auto request = RequestRows::read(AppState.DatabaseName, AppState.Ma_mon, AppState.Ma_hoc_sinh))
        RichTextBox1->setRtfBytes(*request);
    // Loading is not an edit by the student, so the document starts out unmodified.
    RichTextBox1->document()->setModified(false);
}

void Frm_YeuCau::Command2_Click()
{
    // An empty document is stored as zero bytes: RTF markup would make the array non-empty even
    // without text, and the notice below tells "deleted" from "sent" by isEmpty().
    const QByteArray request =
        RichTextBox1->document()->isEmpty() ? QByteArray() : Rtf::write(*RichTextBox1->document());
    RequestRows::write(Store::of(AppState.DatabaseName), AppState.Ma_mon, AppState.Ma_hoc_sinh, request);
    // Reached only when the write did not throw; otherwise the window keeps the student's text and
    // no notice claims success.
    close();
    // The student is told the request reached the teacher.
    Messages::notice(request.isEmpty() ? QStringLiteral("Yêu cầu của bạn đã được xoá.")
                                       : QStringLiteral("Yêu cầu của bạn đã được gửi tới thầy giáo."));
}
