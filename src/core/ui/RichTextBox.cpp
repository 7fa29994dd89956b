/*
 * Wraps a RichTextEdit in a widget that exchanges its content as RTF or plain text and reads or
 * sets the format of the selection. The Sel getters go through uniformFormat, which walks the
 * selected fragments and throws when their values differ. The setters fill a format with a single
 * property and hand it to mergeFormat. Mouse events of the editor's viewport pass through
 * eventFilter, which turns them into the box's signals or a drag of the whole box. The content
 * lives in the editor's document; the box itself keeps just the drag and press flags.
 */
#include "RichTextBox.h"

#include "AppError.h"
#include "AutoDrag.h"
#include "RichTextEdit.h"
#include "Rtf.h"
#include "Twips.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

RichTextBox::RichTextBox(QWidget *parent) : QWidget(parent), m_editor(new RichTextEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setAcceptRichText(true);
    // Texts are written in the TCVN3 fonts unless the teacher picks another.
    m_editor->document()->setDefaultFont(QFont(QStringLiteral(".VnTime"), 12));
    // Drops of dragged controls land on the box, not in the text.
    m_editor->setAcceptDrops(false);
    // A scroll area gets its mouse and drop events in its viewport, so drops are refused there too
    // and the event filter is installed there, not on the editor.
    m_editor->viewport()->setAcceptDrops(false);
    m_editor->viewport()->installEventFilter(this);
    auto *target = new AutoDrag::DropTarget(this);
    connect(target, &AutoDrag::DropTarget::dropped, this, [this](QWidget *source) { emit dragDropped(source); });
    // This also fires when setText replaces the content, not just when the user types.
    connect(m_editor, &QTextEdit::textChanged, this, &RichTextBox::changed);
}

QTextDocument *RichTextBox::document() const
{
    return m_editor->document();
}

QString RichTextBox::textRTF() const
{
    return Rtf::writeString(*m_editor->document());
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    Rtf::read(rtf, m_editor->document());
    // Drops any selection and shows the text from its top; until the cursor moves, the Sel
    // properties speak of the first position.
    m_editor->moveCursor(QTextCursor::Start);
}

QByteArray RichTextBox::rtfBytes() const
{
    return Rtf::write(*m_editor->document());
}

void RichTextBox::setRtfBytes(const QByteArray &rtf)
{
    Rtf::read(rtf, m_editor->document());
    m_editor->moveCursor(QTextCursor::Start);
}

QString RichTextBox::text() const
{
    return m_editor->toPlainText();
}

void RichTextBox::setText(const QString &text)
{
    // setPlainText clears the undo history as well, so the user cannot step back to the former
    // text.
    m_editor->setPlainText(text);
}

bool RichTextBox::locked() const
{
    return m_editor->isReadOnly();
}

void RichTextBox::setLocked(bool locked)
{
    m_editor->setReadOnly(locked);
}

// The formats of every character the selection covers; an empty selection
// stands for the typing position.
namespace {

// visit returns false to end the walk early; for an empty selection it is called once and its
// result is ignored.
template <class F>
void forEachFormat(const QTextCursor &cursor, F &&visit)
{
    if (!cursor.hasSelection()) {
        visit(cursor.charFormat());
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextDocument *doc = cursor.document();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skips fragments that merely touch the selection. With "ab" at 0 to 2 and "cd" at 2
            // to 4, a selection from 2 to 3 skips the first (0 + 2 <= 2) and visits the second.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            if (!visit(fragment.charFormat()))
                return;
        }
    }
}

} // namespace

// Takes the first visited value as the measure and stops at the first that differs: a bold word
// followed by a plain one gives true, then false, and throws. The property name serves the message
// alone.
template <class T, class Get>
T RichTextBox::uniformFormat(Get get, const char *property) const
{
    bool first = true;
    bool mixed = false;
    T value{};
    forEachFormat(m_editor->textCursor(), [&](const QTextCharFormat &format) {
        const T v = get(format);
        if (first) {
            value = v;
            first = false;
        } else if (!(v == value)) {
            mixed = true;
            return false;
        }
        return true;
    });
    if (mixed)
        throw AppError(ErrorNumber::PropertyNotAvailable,
                       QStringLiteral("Vùng chọn có nhiều giá trị %1").arg(QLatin1String(property)));
    return value;
}

void RichTextBox::mergeFormat(const QTextCharFormat &format)
{
    // textCursor() is a copy: merging into it formats selected text, but without a selection it
    // leaves the typing format alone. The second call works on the editor's own cursor, so that
    // the next typed character takes the format. Properties not set in the given format stay:
    // making a red word bold keeps it red.
    QTextCursor cursor = m_editor->textCursor();
    cursor.mergeCharFormat(format);
    m_editor->mergeCurrentCharFormat(format);
}

namespace {

// A text without a family of its own is drawn in the document's default font, so that name is
// reported. Text left at the default and text set to the same font thus count as one value.
QString familyOf(const QTextCharFormat &f, const QFont &base)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() || families.first().isEmpty() ? base.family() : families.first();
}

// An unset size reads as 0 from the format, hence the fallback: with a 12-point default, an unset
// run and a 12-point run agree and nothing is thrown.
double sizeOf(const QTextCharFormat &f, const QFont &base)
{
    return f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
}

} // namespace

QString RichTextBox::SelFontName() const
{
    const QFont base = document()->defaultFont();
    return uniformFormat<QString>([&](const QTextCharFormat &f) { return familyOf(f, base); }, "SelFontName");
}

void RichTextBox::setSelFontName(const QString &name)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeFormat(f);
}

bool RichTextBox::SelBold() const
{
    // Weights are reduced to yes or no before they are compared, so a selection mixing bold with
    // something heavier is still uniform.
    return uniformFormat<bool>([](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; }, "SelBold");
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

bool RichTextBox::SelItalic() const
{
    return uniformFormat<bool>([](const QTextCharFormat &f) { return f.fontItalic(); }, "SelItalic");
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

bool RichTextBox::SelStrikethru() const
{
    return uniformFormat<bool>([](const QTextCharFormat &f) { return f.fontStrikeOut(); }, "SelStrikethru");
}

void RichTextBox::setSelStrikethru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeFormat(f);
}

bool RichTextBox::SelUnderline() const
{
    return uniformFormat<bool>([](const QTextCharFormat &f) { return f.fontUnderline(); }, "SelUnderline");
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

double RichTextBox::SelFontSize() const
{
    const QFont base = document()->defaultFont();
    return uniformFormat<double>([&](const QTextCharFormat &f) { return sizeOf(f, base); }, "SelFontSize");
}

void RichTextBox::setSelFontSize(double points)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // along with 0, negative sizes and 1638.5; 1638 itself passes.
    if (!(points > 0 && points <= 1638))
        throw AppError(ErrorNumber::Overflow, QStringLiteral("Cỡ chữ không hợp lệ"));
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(f);
}

QColor RichTextBox::SelColor() const
{
    return uniformFormat<QColor>(
        [](const QTextCharFormat &f) {
            // Text without a colour counts as black and so agrees with text explicitly set to
            // black.
            return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
        },
        "SelColor");
}

void RichTextBox::setSelColor(const QColor &color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeFormat(f);
}

// A click is a left press and a left release inside the viewport with no other press or release
// between. The second press of a double click arrives as MouseButtonDblClick, which is not handled
// here, so its release finds m_pressed false and a double click emits clicked once.
bool RichTextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            // The event's point is relative to the viewport; listeners get it relative to the box.
            const QPoint p = m_editor->viewport()->mapTo(this, e->position().toPoint());
            m_pressed = e->button() == Qt::LeftButton;
            emit mouseDown(e->button(), e->modifiers(), Twips::fromPixels(p.x()), Twips::fromPixels(p.y()));
            // Listeners have heard mouseDown by now, even in drag mode. The press flag is cleared
            // so that no click follows the drag, and returning true keeps the press from the
            // editor, which would start selecting text.
            if (m_dragAutomatic && e->button() == Qt::LeftButton) {
                m_pressed = false;
                AutoDrag::start(this);
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *e = static_cast<QMouseEvent *>(event);
            const bool click = m_pressed && e->button() == Qt::LeftButton
                               && m_editor->viewport()->rect().contains(e->position().toPoint());
            // Cleared on the release of whichever button, and before clicked is emitted, so a slot
            // finds the press already finished.
            m_pressed = false;
            if (click)
                emit clicked();
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

