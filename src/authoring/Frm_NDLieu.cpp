#include "Frm_NDLieu.h"

#include "ChildClosing.h"

#include "AppState.h"
#include "ErrorTrap.h"
#include "FrameRow.h"
#include "MDISoanBai.h"
#include "Messages.h"
#include "RecoveryCopy.h"
#include "RichTextBox.h"
#include "RichTextEdit.h"
#include "Spelling.h"
#include "Store.h"
#include "Twips.h"
#include "Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr int designWidth = 6510;
constexpr int designHeight = 4140;
constexpr int recoveryIntervalMs = 30 * 1000;

} // namespace

Frm_NDLieu::Frm_NDLieu(QWidget *parent) : QWidget(parent), m_codes(CurrentFrameCodes())
{
    setObjectName(QStringLiteral("Frm_NDLieu"));
    setWindowTitle(QStringLiteral("Soạn nội dung liều"));
    setMouseTracking(true);
    Twips::resize(this, designWidth, designHeight);
    RTB_NoiDung = new RichTextBox(this);
    RTB_NoiDung->setObjectName(QStringLiteral("RTB_NoiDung"));
    RTB_NoiDung->setAccessibleName(QStringLiteral("Nội dung liều"));
    // A picture file dropped into the text becomes part of it.
    if (auto *edit = qobject_cast<RichTextEdit *>(RTB_NoiDung->editor()))
        edit->setAcceptsPictureDrops(true);
    Spelling::attach(RTB_NoiDung->editor());
    connect(RTB_NoiDung, &RichTextBox::mouseDown, this, [this] { hideStudyCaption(); });
    placeBox();

    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setInterval(recoveryIntervalMs);
    connect(m_recoveryTimer, &QTimer::timeout, this, [this] { keepRecoveryCopy(); });
    m_recoveryTimer->start();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now)))
            keepRecoveryCopy();
    });
}

void Frm_NDLieu::showContent(const QByteArray &rtf)
{
    RTB_NoiDung->setRtfBytes(rtf);
    RTB_NoiDung->document()->setModified(false);
}

void Frm_NDLieu::showRecovered(const QByteArray &rtf)
{
    showContent(rtf);
    RTB_NoiDung->document()->setModified(true);
}

QByteArray Frm_NDLieu::contentForStorage() const
{
    if (RTB_NoiDung->document()->isEmpty())
        return QByteArray();
    return RTB_NoiDung->rtfBytes();
}

bool Frm_NDLieu::hasUnsavedEdits() const
{
    return RTB_NoiDung->document()->isModified();
}

void Frm_NDLieu::markSaved()
{
    RTB_NoiDung->document()->setModified(false);
    RecoveryCopy::remove(m_codes);
}

void Frm_NDLieu::keepRecoveryCopy()
{
    if (!hasUnsavedEdits() || RTB_NoiDung->locked() || AppState.AuthoringMode != 1)
        return;
    // A copy that cannot be written must not interrupt the typing; the next
    // focus change or tick tries again.
    try {
        RecoveryCopy::write(m_codes, contentForStorage());
    } catch (const AppError &) {
    }
}

void Frm_NDLieu::closeEvent(QCloseEvent *event)
{
    // "Huỷ", or content that could not be stored: the window stays, with every
    // edit and its recovery copy.
    if (AppState.WorkspaceClosing == 0 && AppState.AuthoringMode == 1
        && !ChildMayClose(QStringLiteral(" Bạn có cất (với liều tạo mới) sửa (với liều đang sửa) không ?"), m_codes,
                          [this] {
                              FrameWrite values;
                              values.content = contentForStorage();
                              return values;
                          })) {
        event->ignore();
        return;
    }
    AppState.ContentEditorOpen = 0;
    // Saved or given up by the teacher's answer: the edits need no recovery copy.
    RecoveryCopy::remove(m_codes);
    event->setAccepted(AppState.ChildCloseCancel == 0);
}

void Frm_NDLieu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBox();
}

void Frm_NDLieu::placeBox()
{
    // The box gets the window's width less 200 twips and its height less 500,
    // the window measured with its frame; a window too small leaves the box as it was.
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    const int w = std::min(Twips::fromPixels(frame->width()) - 200, Twips::fromPixels(width()));
    const int h = std::min(Twips::fromPixels(frame->height()) - 500, Twips::fromPixels(height()));
    if (w <= 0 || h <= 0)
        return;
    RTB_NoiDung->placeTwips(0, 0, w, h);
}

void Frm_NDLieu::mouseMoveEvent(QMouseEvent *event)
{
    hideStudyCaption();
    QWidget::mouseMoveEvent(event);
}

void Frm_NDLieu::hideStudyCaption()
{
    if (MDISoanBai *workspace = Windows::find<MDISoanBai>())
        workspace->Label6->hide();
}
