/*
 * Runs a matching test in which phrases are dragged, or sent by keyboard, onto slots beside
 * pictures. A MatchLayout gives the design places and a MatchState points into AppState, so one
 * class serves both sizes of test. Drops and keys end in the same handlers, which choose a phrase,
 * put it on a slot or return it to the background. These take the phrase from the shared
 * selection, so it must be chosen before it is placed. Confirming checks that the match is
 * complete, asks, scores the slot marks and advances the run.
 */
#include "MatchTestWindow.h"

#include "AppState.h"
#include "AutoDrag.h"
#include "Enlarge.h"
#include "ErrorTrap.h"
#include "ImageView.h"
#include "Messages.h"
#include "RichTextBox.h"
#include "ScaledLayout.h"
#include "StudyCaptions.h"
#include "TestRun.h"
#include "TestScoring.h"
#include "Twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

// The window writes straight into AppState through these raw pointers, so the arrays must stay
// where they are while a window uses them.
MatchState Match34State()
{
    return {3,
            AppState.Match34PairPoints.data(),
            AppState.Match34Phrases.data(),
            AppState.Match34Order.data(),
            AppState.Match34Placed.data(),
            AppState.Match34SlotRight.data(),
            &AppState.Match34Selected};
}

// Values are matched to MatchState by position, so their order must be the same as in the
// three-picture version.
MatchState Match45State()
{
    return {4,
            AppState.Match45PairPoints.data(),
            AppState.Match45Phrases.data(),
            AppState.Match45Order.data(),
            AppState.Match45Placed.data(),
            AppState.Match45SlotRight.data(),
            &AppState.Match45Selected};
}

namespace {

QLabel *MakeLabel(ScaledLayout *layout, QWidget *parent, int number, const QString &text, QPoint place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label%1").arg(number));
    label->adjustSize();
    layout->move(label, place);
    return label;
}

bool IsChooseKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Controls that are no drop target of their own swallow drops, so that a phrase
// released over a picture, a label or a button stays where it was.
void SwallowDrops(QWidget *control)
{
    new AutoDrag::DropTarget(control);
}

} // namespace

// Pictures, slots and their labels are made in one loop and appended together, so index j means
// the same picture in each list. There is one phrase more than there are pictures, so one phrase
// is always left without a slot of its own.
MatchTestWindow::MatchTestWindow(const MatchLayout &layout, const MatchState &state, QWidget *parent)
    : QWidget(parent), m_layout(layout), m_state(state)
{
    const int pictures = state.pictures;
    const int phrases = pictures + 1;
    setWindowTitle(layout.caption);
    setMouseTracking(true);
    // QRect::right() is left plus width minus one. For the three-picture test that is 60 + 9465 -
    // 1 = 9524, and with the margin 9644; the height comes to 5354 + 120 = 5474.
    const int designWidth = layout.container.right() + 120;
    const int designHeight = layout.container.bottom() + 120;
    Twips::resize(this, designWidth, designHeight);
    // A maximised window shows the whole design larger: pictures, slots,
    // phrases and the places they are dropped on or enlarged to follow the
    // window's size; the rules below speak of design places only.
    m_scaled = new ScaledLayout(this, designWidth, designHeight);

    container = new QFrame(this);
    container->setObjectName(layout.containerName);
    container->setFrameShape(QFrame::Box);
    container->setMouseTracking(true);
    container->installEventFilter(this);
    m_scaled->place(container, layout.container);
    auto *background = new AutoDrag::DropTarget(container);
    connect(background, &AutoDrag::DropTarget::dropped, this,
            [this](QWidget *source, QPoint at) {
                // The drop arrives in the container's pixels and is turned into design twips
                // first, since the handler and the layout move controls by design places.
                Trap([&] { dropOnBackground(source, m_scaled->designPoint(at)); });
            });

    // Runs on from the picture labels into the phrase labels: Label1 to Label3 and then Label4 to
    // Label7 with three pictures, up to Label9 with four. The instruction line is Label10 in both.
    int labelNumber = 1;
    for (int j = 0; j < pictures; ++j) {
        const QString name = layout.pictureLabel.arg(j + 1);
        pictureLabels.append(
            MakeLabel(m_scaled, container, labelNumber++, name, {layout.lefts[j], layout.pictureTop - 270}));
        auto *view = new ImageView(container);
        view->setObjectName(QStringLiteral("ImgEdit%1").arg(j + 1));
        view->setAccessibleName(name);
        view->setFocusPolicy(Qt::StrongFocus);
        m_scaled->place(view, pictureHome(j));
        view->installEventFilter(this);
        SwallowDrops(view);
        // The index is captured by value, because the handler runs long after the loop variable is
        // gone.
        connect(view, &ImageView::clicked, this, [this, j] { Trap([&] { enlargePicture(j); }); });
        connect(view, &ImageView::mouseMoved, this, [] { HideWorkspaceCaptions(true); });
        pictureViews.append(view);

        auto *slot = new QFrame(container);
        slot->setObjectName(QStringLiteral("Frame%1").arg(j + 1));
        slot->setFrameShape(QFrame::Box);
        // A plain frame takes no focus by itself; with it a slot can be reached by Tab and can
        // receive the chosen phrase by key.
        slot->setFocusPolicy(Qt::StrongFocus);
        slot->setAccessibleName(QStringLiteral("Chỗ ghép ") + name);
        slot->setStyleSheet(QStringLiteral("QFrame:focus { border: 2px solid #0000c0; }"));
        m_scaled->place(slot, {QPoint(layout.lefts[j], layout.slotTop), layout.slotSize});
        slot->installEventFilter(this);
        auto *target = new AutoDrag::DropTarget(slot);
        connect(target, &AutoDrag::DropTarget::dropped, this,
                [this, j](QWidget *source) { Trap([&] { dropOnSlot(source, j); }); });
        slotFrames.append(slot);
    }
    for (QLabel *label : pictureLabels)
        SwallowDrops(label);

    for (int i = 0; i < phrases; ++i) {
        const QString name = layout.phraseLabel.arg(i + 1);
        const QPoint place = layout.phrasePlaces[i];
        QLabel *label = MakeLabel(m_scaled, container, labelNumber++, name, {place.x(), place.y() - 240});
        SwallowDrops(label);
        phraseLabels.append(label);
        auto *box = new RichTextBox(container);
        box->setObjectName(QStringLiteral("RichTextBox%1").arg(i + 1));
        box->setAccessibleName(name);
        box->editor()->setAccessibleName(name);
        box->setLocked(true);
        box->setDragAutomatic(true);
        // Otherwise the text editor could keep the Tab key for itself and hold the keyboard focus.
        box->editor()->setTabChangesFocus(true);
        // Keys go to the inner editor, so the filter is set there and eventFilter compares with
        // the editor, not with the box.
        box->editor()->installEventFilter(this);
        m_scaled->place(box, {place, layout.phraseSize});
        // A drop on a phrase selects the phrase dropped on; the dragged control is not looked at.
        connect(box, &RichTextBox::dragDropped, this, [this, i] { Trap([&] { dropOnPhrase(i); }); });
        phraseBoxes.append(box);
    }

    Command1 = new QPushButton(layout.confirmCaption, container);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Collapses the double space that the four-picture layout has in its caption, so the spoken
    // name has a single one.
    Command1->setAccessibleName(layout.confirmCaption.simplified());
    m_scaled->place(Command1, {layout.confirmPlace, QSize(1095, 375)}, ScaledGrowth::Across);
    SwallowDrops(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Trap([&] { Command1_Click(); }); });

    for (int i = 0; i < phrases; ++i) {
        auto *button = new QPushButton(QStringLiteral("Phóng %1").arg(i + 1), container);
        // Command1 is the confirm button, so the button of the first phrase is Command2 and that
        // of the fourth is Command5.
        button->setObjectName(QStringLiteral("Command%1").arg(i + 2));
        m_scaled->place(button, {layout.enlargePlaces[i], QSize(945, 375)}, ScaledGrowth::Across);
        SwallowDrops(button);
        connect(button, &QPushButton::clicked, this, [this, i] { Trap([&] { enlargePhrase(i); }); });
        enlargeButtons.append(button);
    }

    Label10 = new QLabel(QStringLiteral("Hãy Click Lời sau đó mới kéo thả lời đó !"), container);
    Label10->setObjectName(QStringLiteral("Label10"));
    QFont italic = Label10->font();
    italic.setItalic(true);
    Label10->setFont(italic);
    QPalette palette = Label10->palette();
    palette.setColor(QPalette::WindowText, layout.instructionColour);
    Label10->setPalette(palette);
    // Measured after the italic font is set, or the size would belong to the upright text.
    Label10->adjustSize();
    m_scaled->move(Label10, layout.instructionPlace);
    SwallowDrops(Label10);

    // Phrases lie above the slotFrames they are dropped on.
    for (RichTextBox *box : phraseBoxes)
        box->raise();
}

QRect MatchTestWindow::pictureHome(int picture) const
{
    return {QPoint(m_layout.lefts[picture], m_layout.pictureTop), m_layout.pictureSize};
}

// Builds a new list on each call, so callers may append to it freely. It holds the picture and
// phrase labels but not the instruction line, which therefore is not hidden during enlarging.
QList<QWidget *> MatchTestWindow::labels() const
{
    QList<QWidget *> all;
    for (QLabel *l : pictureLabels)
        all.append(l);
    for (QLabel *l : phraseLabels)
        all.append(l);
    return all;
}

// Only records the choice and redraws the borders; the phrase does not move.
void MatchTestWindow::dropOnPhrase(int box)
{
    *m_state.selected = qint16(box);
    showSelected();
}

// Each call sets the style of all phrases, clearing the former choice, so at most one phrase wears
// the border.
void MatchTestWindow::showSelected()
{
    // The chosen phrase wears a border, so that a student working with the
    // keyboard sees which phrase the next slot receives.
    for (int i = 0; i < phraseBoxes.size(); ++i)
        phraseBoxes[i]->editor()->setStyleSheet(
            i == *m_state.selected ? QStringLiteral("QTextEdit { border: 2px solid #0000c0; }") : QString());
}

// Moves the source, but marks the selected phrase as placed, so both must be the same phrase. The
// slot is right when the order entry of that phrase equals the slot's index: with an entry of 0, a
// drop on slot 0 stores 1 and a drop on slot 1 stores 0 for that slot.
void MatchTestWindow::dropOnSlot(QWidget *source, int slot)
{
    const int selected = *m_state.selected;
    m_state.placed[selected] = 1;
    m_scaled->move(source, m_layout.anchors[slot]);
    // Keeps the phrase visible above the slot and above a phrase that may already lie there.
    source->raise();
    m_state.slotRight[slot] = m_state.order[selected] == slot ? 1 : 0;
    tellPlace(selected, QStringLiteral("Đã ghép vào ") + slotFrames[slot]->accessibleName());
}

// Set on the box and on its editor, as the editor is the part that holds the keyboard focus. An
// empty place clears the description.
void MatchTestWindow::tellPlace(int phrase, const QString &place)
{
    // A screen reader tells where the phrase now stands.
    phraseBoxes[phrase]->setAccessibleDescription(place);
    phraseBoxes[phrase]->editor()->setAccessibleDescription(place);
}

// Puts the phrase where it was released and clears the placed mark of the selected phrase, which
// allows it to be enlarged again.
void MatchTestWindow::dropOnBackground(QWidget *source, QPoint design)
{
    m_scaled->move(source, design);
    m_state.placed[*m_state.selected] = 0;
    tellPlace(*m_state.selected, QString());
}

// Nothing is scored until the match is complete and the student has agreed. The completeness check
// gets one entry per phrase, 4 or 5, while scoring gets one per picture, 3 or 4.
void MatchTestWindow::Command1_Click()
{
    if (!TestScoring::MatchComplete(m_state.placed, m_state.pictures + 1)) {
        Messages::notice(QStringLiteral("Bạn chưa ghép đủ - Hãy ghép đủ  !"));
        return;
    }
    if (!Messages::ask(QStringLiteral("Bạn có chắc chắn ghép như vậy không  ?"), QStringLiteral("Thông báo"),
                       Messages::Icon::Exclamation))
        return;
    // MatchPoints takes the running score and returns the new total, so the result replaces
    // RunScore and is not added to it. This is done before the run advances.
    AppState.RunScore =
        TestScoring::MatchPoints(AppState.RunScore, m_state.pairPoints, m_state.slotRight, m_state.pictures);
    if (m_run)
        m_run->Advance();
}

// A placed phrase is left alone: restoring it would move it to its home place while it still
// counted as placed.
void MatchTestWindow::enlargePhrase(int box)
{
    if (m_state.placed[box] == 1)
        return;
    QList<QWidget *> others = labels();
    for (ImageView *v : pictureViews)
        others.append(v);
    for (QFrame *s : slotFrames)
        others.append(s);
    // The phrase being enlarged is skipped, since ToggleEnlarged hides each control in the list.
    for (RichTextBox *b : phraseBoxes) {
        if (b != phraseBoxes[box])
            others.append(b);
    }
    const QPoint home = m_layout.phraseHomes[box];
    // The normal width and the width of the home rectangle both come from phraseSize, so a
    // restored phrase can be enlarged again. With three pictures the width goes from 2925 to 9400
    // and back.
    ToggleEnlarged(*m_scaled, phraseBoxes[box], m_layout.phraseSize.width(),
                   QRect(home, m_layout.phraseSize), m_layout.enlargedPhrase, others);
}

// The same toggle for a picture. The layout decides whether the confirm button is hidden too, and
// all phrases are hidden, placed or not.
void MatchTestWindow::enlargePicture(int picture)
{
    QList<QWidget *> others = labels();
    if (m_layout.pictureHidesConfirm)
        others.append(Command1);
    for (QFrame *s : slotFrames)
        others.append(s);
    for (ImageView *v : pictureViews) {
        if (v != pictureViews[picture])
            others.append(v);
    }
    for (RichTextBox *b : phraseBoxes)
        others.append(b);
    ToggleEnlarged(*m_scaled, pictureViews[picture], m_layout.pictureSize.width(), pictureHome(picture),
                   m_layout.enlargedPicture, others);
}

void MatchTestWindow::mouseMoveEvent(QMouseEvent *event)
{
    HideWorkspaceCaptions(false);
    QWidget::mouseMoveEvent(event);
}

bool MatchTestWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == container && event->type() == QEvent::MouseMove) {
        HideWorkspaceCaptions(true);
        // The event is only observed here, and the container still receives it.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Without a mouse: Space or Enter on a phrase chooses it, on a slot places
    // the chosen phrase there, on a picture enlarges or restores it; Delete on
    // a placed phrase takes it off its slot, back to its home place.
    for (int i = 0; i < phraseBoxes.size(); ++i) {
        if (watched != phraseBoxes[i]->editor())
            continue;
        // The key is consumed even when the phrase was already the chosen one.
        if (IsChooseKey(key)) {
            Trap([&] { dropOnPhrase(i); });
            return true;
        }
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            // The phrase is chosen first, because dropOnBackground clears the mark of the selected
            // phrase and not that of the control it is given.
            Trap([&] {
                dropOnPhrase(i);
                dropOnBackground(phraseBoxes[i], m_layout.phraseHomes[i]);
            });
            return true;
        }
        // Other keys, such as arrows and Tab, are left to the editor.
        return false;
    }
    // Slots and pictures react only to the choosing keys; Delete and Backspace have a meaning on
    // phrases alone.
    if (!IsChooseKey(key))
        return QWidget::eventFilter(watched, event);
    // One index serves both lists, as the constructor adds a slot and a picture in the same pass.
    for (int j = 0; j < slotFrames.size(); ++j) {
        if (watched == slotFrames[j]) {
            // Passing the selected phrase's own box as the source keeps the control that moves and
            // the state that is written on the same phrase.
            Trap([&] { dropOnSlot(phraseBoxes[*m_state.selected], j); });
            return true;
        }
        if (watched == pictureViews[j]) {
            Trap([&] { enlargePicture(j); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
