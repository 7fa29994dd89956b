/*
 * Shows the requests of a subject's students and lets the chosen one be edited and written back.
 * Form_Load fills the list and selects its first row, which runs List1_Click; that loads the
 * request and keeps its bytes and row in m_shown and m_shownRow. Saving, marking as seen and
 * refreshing all depend on this pair. When the request table changes, requestsChanged rebuilds the
 * list and finds the student again by code, because row numbers may have shifted.
 */
#include "Frm_XemYC.h"

#include "AccessibleNames.h"
#include "AppState.h"
#include "ElasticLayout.h"
#include "ErrorTrap.h"
#include "FontCommand.h"
#include "Helpers.h"
#include "HoverCaption.h"
#include "ItemToolTips.h"
#include "Workspace.h"
#include "Messages.h"
#include "RequestReview.h"
#include "RichTextBox.h"
#include "Spelling.h"
#include "Rtf.h"
#include "Schema.h"
#include "Store.h"
#include "Twips.h"
#include "Windows.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

Frm_XemYC::Frm_XemYC(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Command1(new QPushButton(QStringLiteral("Sửa"), this)), Cmd_Font(new QPushButton(QStringLiteral("Font chữ..."), this)),
      Label1(new QLabel(QStringLiteral("Nội dung các yêu cầu"), this)), RichTextBox1(new RichTextBox(this)),
      Label2(new QLabel(QStringLiteral("Mã các HS có yêu cầu"), this)), List1(new QListWidget(this)),
      Label3(new QLabel(this))
{
    setObjectName(QStringLiteral("Frm_XemYC"));
    setWindowTitle(QStringLiteral("Xem các yêu cầu của học sinh"));
    for (auto [w, name] : {std::pair<QWidget *, const char *>{Command1, "Command1"}, {Cmd_Font, "Cmd_Font"},
                           {Label1, "Label1"}, {RichTextBox1, "RichTextBox1"}, {Label2, "Label2"}, {List1, "List1"},
                           {Label3, "Label3"}})
        w->setObjectName(QString::fromLatin1(name));
    QFont bold = List1->font();
    bold.setPointSize(12);
    bold.setBold(true);
    List1->setFont(bold);
    List1->setMouseTracking(true);
    // Mouse moves over the list arrive at its viewport, so tracking and the event filter are set
    // there. Without tracking they would come only while a button is held.
    List1->viewport()->setMouseTracking(true);
    List1->viewport()->installEventFilter(this);
    ShowLongItemsInToolTips(List1);
    setMouseTracking(true);
    Label1->setBuddy(RichTextBox1->editor());
    Spelling::attach(RichTextBox1->editor());
    Label2->setBuddy(List1);
    Label3->hide();
    Label3->setAutoFillBackground(true);
    Label3->setFrameShape(QFrame::Box);
    QPalette pale = Label3->palette();
    pale.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    Label3->setPalette(pale);
    // Without this, Enter in the dialog could press one of the buttons.
    Command1->setAutoDefault(false);
    Cmd_Font->setAutoDefault(false);

    auto *layout = new ElasticLayout(this, 6690, 4245);
    layout->place(Command1, 120, 60, 1095, 375);
    layout->place(Cmd_Font, 1335, 60, 1095, 375);
    layout->place(Label1, 120, 510, 4635, 255);
    layout->place(RichTextBox1, 120, 780, 4635, 3375, Stretch::grow(0.5, 1));
    layout->place(Label2, 4875, 510, 1755, 255, Stretch{0.5, 0.5, 0, 0});
    layout->place(List1, 4875, 780, 1755, 3375, Stretch{0.5, 0.5, 0, 1});
    Label3->move(Twips::point(2850, 30));
    // Taken before the window is widened below, so the user can still shrink it back to the design
    // size but no further.
    setMinimumSize(size());
    // Codes with names and the "(mới)" mark need more than the design's list:
    // the window opens wider where the screen has room.
    if (const QScreen *screen = this->screen())
        resize(Twips::size(9690, 4245).boundedTo(screen->availableGeometry().size()).expandedTo(size()));

    connect(Command1, &QPushButton::clicked, this, [this] { Trap([this] { Command1_Click(); }); });
    connect(Cmd_Font, &QPushButton::clicked, this, [this] { Trap([this] { ChangeFont(RichTextBox1, this); }); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { Trap([this] { List1_Click(); }); });
    // Requests students save while the window is open show when it next paints.
    connect(&Store::of(AppState.DatabaseName), &Store::changed, this, [this](const Changes &changes) {
        if (changes.touches(Schema::TT_Nguoc::table))
            QTimer::singleShot(0, this, [this] { Trap([this] { requestsChanged(); }); });
    });
    connect(RichTextBox1, &RichTextBox::mouseDown, this, [this] { hideCaptions(); });
    NameControls(this);
    // Must follow the connections: Form_Load relies on currentRowChanged to load the first
    // request.
    Trap([this] { Form_Load(); });
}

void Frm_XemYC::Form_Load()
{
    RichTextBox1->setText(QString());
    fillList();
    fitListToItems();
    // Centred only after the fit, which may have widened the window.
    CenterForm(this);
    if (List1->count() > 0)
        List1->setCurrentRow(0);
}

void Frm_XemYC::fillList()
{
    List1->clear();
    const QList<qint32> codes = RequestRows::codes(AppState.DatabaseName, AppState.Ma_mon);
    for (const qint32 code : codes) {
        const QByteArray request = RequestRows::read(AppState.DatabaseName, AppState.Ma_mon, code).value_or(QByteArray());
        auto *item = new QListWidgetItem(
            ReviewItemText(code, RequestRows::student(AppState.DatabaseName, code), SeenRequests::changedSinceSeen(AppState.Ma_mon, code, request)),
            List1);
        // The code identifies the student from here on; the item's text is only for display.
        item->setData(Qt::UserRole, code);
    }
}

void Frm_XemYC::fitListToItems()
{
    // The list takes half of the room the window has beyond its design width.
    const QFontMetrics metrics(List1->font());
    int longest = 0;
    for (int row = 0; row < List1->count(); ++row)
        longest = std::max(longest, metrics.horizontalAdvance(List1->item(row)->text()));
    const int margins = 2 * List1->frameWidth() + List1->verticalScrollBar()->sizeHint().width()
                        + 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) + 8;
    // Design width plus half of the extra window width, matching the 0.5 share given to the list
    // in the layout.
    const int listWidth = Twips::toPixels(1755) + std::max(0, width() - Twips::toPixels(6690)) / 2;
    const int missing = longest + margins - listWidth;
    if (missing <= 0)
        return;
    // The list gets only half of any added width, so being 40 pixels short means widening the
    // window by 80.
    int wanted = width() + 2 * missing;
    if (const QScreen *screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    // Never narrows the window, even where the screen limit is below its present width.
    resize(std::max(wanted, width()), height());
}

void Frm_XemYC::requestsChanged()
{
    const qint32 shown = selectedCode();
    // A request being mended here stays as typed; only the list is read again.
    const bool mending = RichTextBox1->document()->isModified();
    {
        // Clearing and selecting again would otherwise fire List1_Click, which would load the
        // stored request over the text being typed.
        const QSignalBlocker quiet(List1);
        fillList();
        for (int row = 0; row < List1->count(); ++row)
            if (List1->item(row)->data(Qt::UserRole).toInt() == shown)
                List1->setCurrentRow(row);
    }
    // The row may have moved, so the index follows it. m_shown keeps the bytes first loaded, which
    // is how Command1_Click notices that the student has saved something newer.
    if (mending)
        m_shownRow = List1->currentRow();
    else
        List1_Click();
}

qint32 Frm_XemYC::selectedCode() const
{
    const QListWidgetItem *item = List1->currentItem();
    // 0 stands for no selection.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void Frm_XemYC::List1_Click()
{
    // The row being left loses its mark for a new request. At the first selection m_shown is still
    // unset, so nothing is relabelled.
    if (QListWidgetItem *left = List1->item(m_shownRow); left && m_shown) {
        const qint32 code = left->data(Qt::UserRole).toInt();
        left->setText(ReviewItemText(code, RequestRows::student(AppState.DatabaseName, code), false));
    }
    // Cleared before the early returns, so that with no row or no request there is nothing left
    // for markShownSeen to record.
    m_caption.clear();
    m_shown.reset();
    m_shownRow = -1;
    Label3->hide();
    QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const qint32 code = selectedCode();
    m_caption = StudentCaption(RequestRows::student(AppState.DatabaseName, code));
    m_shown = RequestRows::read(AppState.DatabaseName, AppState.Ma_mon, code);
    if (!m_shown)
        return;
    m_shownRow = List1->currentRow();
    RichTextBox1->setRtfBytes(*m_shown);
    // Loading the text is not an edit: from here a modified document means typing that
    // requestsChanged must not overwrite.
    RichTextBox1->document()->setModified(false);
    // The first request is loaded while the dialog is still hidden; showEvent marks that one once
    // it can really be seen.
    if (isVisible())
        markShownSeen();
}

void Frm_XemYC::markShownSeen()
{
    if (m_shown && m_shownRow >= 0)
        SeenRequests::markSeen(AppState.Ma_mon, selectedCode(), *m_shown);
}

void Frm_XemYC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Trap([this] { markShownSeen(); });
}

void Frm_XemYC::List1_MouseMove()
{
    if (auto *workspace = Workspace::find()) {
        HideHoverCaption(workspace->Picture1, QStringLiteral("Label6"));
        HideHoverCaption(workspace->Picture1, QStringLiteral("Label7"));
    }
    if (!List1->currentItem())
        return;
    // The caption was prepared when the row was chosen, so it names the selected student, not the
    // one under the pointer, and a mouse move needs no database read.
    Label3->setText(m_caption);
    Label3->adjustSize();
    Label3->show();
    Label3->raise();
}

void Frm_XemYC::Command1_Click()
{
    const qint32 code = selectedCode();
    // Read again just before writing, to compare with what was loaded; a request that no longer
    // exists is not written.
    const std::optional<QByteArray> stored = RequestRows::read(AppState.DatabaseName, AppState.Ma_mon, code);
    if (!stored)
        return;
    // The student may have saved a newer request since it was shown here.
    if (m_shown && *stored != *m_shown &&
        !Messages::ask(QStringLiteral("Học sinh đã sửa yêu cầu này sau khi nó được mở ở đây.\n"
                                      "Ghi đè lên yêu cầu mới của học sinh không ?"),
                       QStringLiteral("Thông báo"))) {
        return;
    }
    // An emptied box is stored as no bytes at all, not as RTF markup without text.
    const QByteArray request =
        RichTextBox1->document()->isEmpty() ? QByteArray() : Rtf::write(*RichTextBox1->document());
    RequestRows::write(Store::of(AppState.DatabaseName), AppState.Ma_mon, code, request);
    // The saved text becomes the new point of comparison, so saving again does not warn about the
    // user's own change, and marking it seen keeps it from being listed as new.
    m_shown = request;
    SeenRequests::markSeen(AppState.Ma_mon, code, request);
}

void Frm_XemYC::hideCaptions()
{
    Label3->hide();
    if (auto *workspace = Workspace::find()) {
        HideHoverCaption(workspace->Picture1, QStringLiteral("Label6"));
        HideHoverCaption(workspace->Picture1, QStringLiteral("Label7"));
    }
}

bool Frm_XemYC::eventFilter(QObject *watched, QEvent *event)
{
    // The move is only observed and then handed on, so the list keeps its own mouse handling.
    if (watched == List1->viewport() && event->type() == QEvent::MouseMove)
        Trap([this] { List1_MouseMove(); });
    return QDialog::eventFilter(watched, event);
}

void Frm_XemYC::mouseMoveEvent(QMouseEvent *event)
{
    // With tracking on for the dialog, this runs when the pointer moves off the list onto the bare
    // window, and takes the caption away.
    hideCaptions();
    QDialog::mouseMoveEvent(event);
}
