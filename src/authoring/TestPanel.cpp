/*
 * Builds the editing panel for one kind of test, moves values between its controls and TestValues,
 * and enlarges one control over the others. place() records a control's unscaled rectangle in
 * m_design, and actual positions are derived from it, so rescaling and enlarging both work by way
 * of that map. The lists of rich texts, pictures, check boxes and number boxes are filled in the
 * order TestValues uses, and code here pairs them by index. A picture's stored path lives in
 * HeldPicturePath under its slot, not in the control. Clicks leave the panel as signals;
 * toggleEnlarged is a separate call.
 */
#include "TestPanel.h"

#include "ErrorTrap.h"
#include "Helpers.h"
#include "ImageView.h"
#include "RichTextBox.h"
#include "ScaledLayout.h"
#include "Rtf.h"
#include "Spelling.h"
#include "TestPictureSlots.h"
#include "Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <cmath>
#include <QTextDocument>

namespace {

// A matching panel's controls covering the panel, and the number box fields
// beside its last phrase.
struct MatchDesign {
    // Phrases use these columns too. The 3-4 panel has three pictures, so its fourth entry is 0
    // and is not used.
    int pictureLefts[4];
    int pictureTop, pictureWidth, pictureHeight;
    // The phrase without a picture above it stands alone in a lower row, at lastPhraseTop.
    int phraseTop, phraseHeight, lastPhraseTop;
    // Sizes and, below, the position of a picture or phrase while it is enlarged.
    int pictureBigWidth, pictureBigHeight, phraseBigWidth, phraseBigHeight;
    int left, top;
};

// The values follow the order of the fields: here pictures stand at top 390 and measure 2475 by
// 1425, phrases are at top 2340 and the last one at 3780.
const MatchDesign match34Design{{210, 2820, 5430, 0}, 390, 2475, 1425, 2340, 1155, 3780, 7800, 4575, 7800, 4575, 210,
                                390};
const MatchDesign match45Design{{90, 2070, 4050, 6030}, 420, 1935, 1425, 2430, 1095, 3840, 7950, 4545, 7900, 4545, 90,
                                420};

// The panel's own design size.
constexpr int DesignWidth = 8160;
// Both sizes are in twips. At 96 dots an inch a pixel is 15 twips, so the panel is 544 by 340
// pixels at scale 1.
constexpr int DesignHeight = 5100;
// Controls wider than this cover the panel.
constexpr int EnlargedWidth = 3000;
// The choose-correct panel's large controls toggle on this height.
constexpr int ChooseEnlargedHeight = 4575;

// The label is sized to its text here, so its design rectangle carries only a position.
QLabel *title(TestPanel *parent, QList<QLabel *> &titles, const QString &name, const QString &text, int left,
             int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    parent->place(label, left, top, 0, 0);
    titles << label;
    return label;
}

// The caption is a separate label, so the field is given its own accessible name.
QLineEdit *numberEdit(TestPanel *parent, const QString &name, const QString &accessible, int left, int top, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    parent->place(edit, left, top, width, 315);
    return edit;
}

QCheckBox *checkBox(TestPanel *parent, const QString &name, const QString &text, int left, int top, int width)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    parent->place(box, left, top, width, 285);
    return box;
}

// The inner editor is a widget of its own, so it needs the accessible name as well as the box. The
// caller still has to place() the result, or it takes no part in scaling.
RichTextBox *richText(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *box = new RichTextBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->editor()->setAccessibleName(accessible);
    Spelling::attach(box->editor());
    return box;
}

// Mouse tracking delivers move events even with no button held. Like richText, this leaves placing
// to the caller.
ImageView *imageView(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *view = new ImageView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessible);
    view->setMouseTracking(true);
    return view;
}

// nameWith("Label", 8) gives "Label8".
QString nameWith(const char *prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

} // namespace

TestPanel::TestPanel(TestKind kind, QWidget *parent) : QFrame(parent), m_kind(kind)
{
    setFrameShape(QFrame::Box);
    setMouseTracking(true);
    // The controls have to be built before the connections below, which loop over the lists that
    // building fills.
    switch (kind) {
    case TestKind::Choose:
        setObjectName(QStringLiteral("Frame_CD1n"));
        buildChoose();
        break;
    case TestKind::Match34:
        setObjectName(QStringLiteral("Frame_GD34"));
        buildMatch(3, 4);
        break;
    case TestKind::Match45:
        setObjectName(QStringLiteral("Frame_GD45"));
        buildMatch(4, 5);
        break;
    }
    for (QCheckBox *box : std::as_const(pictureBoxes)) {
        // clicked comes only from the user; setChecked in load() and empty() does not emit it, so
        // filling the panel is not taken for a choice of picture.
        connect(box, &QCheckBox::clicked, this, [this, box](bool ticked) { emit pictureBoxClicked(slotOf(box), ticked); });
    }
    for (RichTextBox *box : std::as_const(richTexts))
        connect(box, &RichTextBox::clicked, this, [this, box] { emit enlargeClicked(box); });
    for (ImageView *view : std::as_const(views))
        connect(view, &ImageView::clicked, this, [this, view] { emit enlargeClicked(view); });
}

void TestPanel::buildChoose()
{
    title(this, titles, QStringLiteral("Label2"), QStringLiteral("Câu hỏi"), 210, 150);
    title(this, titles, QStringLiteral("Label3"), QStringLiteral("Hình ảnh"), 4110, 150);
    title(this, titles, QStringLiteral("Label4"), QStringLiteral("Đáp án"), 150, 2610);
    // toggleChoose finds Label5, Label6 and Label7 by these names.
    title(this, titles, QStringLiteral("Label5"), QStringLiteral("Thứ tự đề"), 4110, 3000);
    title(this, titles, QStringLiteral("Label6"), QStringLiteral("Câu đúng"), 4110, 3420);
    title(this, titles, QStringLiteral("Label7"), QStringLiteral("Điểm"), 4110, 3870);

    RichTextBox *question = richText(this, QStringLiteral("RTB_CauHoi1n"), QStringLiteral("Câu hỏi"));
    place(question, 210, 390, 3795, 2145);
    RichTextBox *answer = richText(this, QStringLiteral("RTB_DapAn1n"), QStringLiteral("Đáp án"));
    place(answer, 150, 2850, 3765, 2115);
    // The question must come first: toggleChoose takes the two by index, and values() and load()
    // pass them on in this order.
    richTexts = {question, answer};

    ImageView *view = imageView(this, QStringLiteral("IEdit_Anh1n"), QStringLiteral("Hình ảnh"));
    place(view, 4110, 390, 3945, 2115);
    views = {view};
    pictureBoxes = {checkBox(this, QStringLiteral("Check_Hinh1n"), QStringLiteral("Chọn hình"), 4110, 2520, 1500)};

    numberBox = numberEdit(this, QStringLiteral("Text2_1n"), QStringLiteral("Thứ tự đề"), 4920, 2970, 1215);
    // Right answer first, then points, the order of TestValues::numbers for this kind.
    numberBoxes = {numberEdit(this, QStringLiteral("Text3_1n"), QStringLiteral("Câu đúng"), 4920, 3390, 1215),
                   numberEdit(this, QStringLiteral("Text4_1n"), QStringLiteral("Điểm"), 4920, 3840, 1215)};
    inUseBox = checkBox(this, QStringLiteral("Check_SD1n"), QStringLiteral("Sử dụng"), 6660, 3360, 1300);
    // Sizes the panel itself, which place() does not do.
    setScale(1);
}

// Called with 3 and 4 or with 4 and 5: there is always one phrase more than there are pictures.
void TestPanel::buildMatch(int pictures, int phrases)
{
    const bool is34 = pictures == 3;
    const MatchDesign &d = is34 ? match34Design : match45Design;
    // Object names run on from one matching panel to the other. The 3-4 panel makes 3 + 4 + 1 + 3
    // = 11 labels, Label8 to Label18, so the 4-5 panel starts at Label19.
    int label = is34 ? 8 : 19;
    const int firstView = is34 ? 1 : 4;
    const int firstPhrase = is34 ? 1 : 5;
    // Checks 1 to 3 belong to the 3-4 pictures and Check4 is its "Sử dụng" box, so the other
    // panel's pictures start at 5 and its "Sử dụng" box is Check9.
    const int firstCheck = is34 ? 1 : 5;

    for (int i = 0; i < pictures; ++i) {
        const QString caption = QStringLiteral("Hình %1").arg(i + 1);
        title(this, titles, nameWith("Label", label++), caption, d.pictureLefts[i], d.pictureTop - 240);
        ImageView *view = imageView(this, nameWith("ImgEdit", firstView + i), caption);
        place(view, d.pictureLefts[i], d.pictureTop, d.pictureWidth, d.pictureHeight);
        views << view;
        const QString box = is34 ? QStringLiteral("Chọn hình %1").arg(i + 1) : caption;
        pictureBoxes << checkBox(this, nameWith("Check", firstCheck + i), box, d.pictureLefts[i],
                                 d.pictureTop + d.pictureHeight + 30, d.pictureWidth);
    }
    for (int i = 0; i < phrases; ++i) {
        // The last phrase has no picture of its own. With four pictures its index would lie past
        // the end of pictureLefts, so it takes the first column.
        const bool last = i == pictures;
        const int left = last ? d.pictureLefts[0] : d.pictureLefts[i];
        const int top = last ? d.lastPhraseTop : d.phraseTop;
        const QString caption = QStringLiteral("Lời %1").arg(i + 1);
        title(this, titles, nameWith("Label", label++), caption, left, top - 240);
        RichTextBox *box = richText(this, nameWith("RichTextBox", firstPhrase + i), caption);
        place(box, left, top, d.pictureWidth, d.phraseHeight);
        richTexts << box;
    }
    // The test number, "Sử dụng" and the pair points stand beside the last phrase.
    const int left = d.pictureLefts[1];
    const int top = d.lastPhraseTop;
    title(this, titles, nameWith("Label", label++), QStringLiteral("Thứ tự đề"), left, top + 30);
    numberBox = numberEdit(this, is34 ? QStringLiteral("Text2") : QStringLiteral("Text6"), QStringLiteral("Thứ tự đề"),
                           left + 1080, top, 900);
    inUseBox = checkBox(this, is34 ? QStringLiteral("Check4") : QStringLiteral("Check9"), QStringLiteral("Sử dụng"),
                        left, top + 450, 1300);
    const int firstText = is34 ? 3 : 7;
    for (int i = 0; i < pictures; ++i) {
        // Three pairs stand in one column and four in two columns of two. In the 4-5 panel the
        // third pair (i = 2) gets column 1, row 0, so x is 4050 + 1980 = 6030.
        const int column = is34 ? 0 : i / 2;
        const int row = is34 ? i : i % 2;
        const int x = d.pictureLefts[2] + column * 1980;
        const int y = top + row * 390;
        const QString caption = QStringLiteral("Điểm cặp %1").arg(i + 1);
        title(this, titles, nameWith("Label", label++), caption, x, y + 30);
        numberBoxes << numberEdit(this, nameWith("Text", firstText + i), caption, x + 1080, y, 800);
    }
    setScale(1);
}

void TestPanel::place(QWidget *control, int left, int top, int width, int height)
{
    // Replaces any earlier rectangle, so a control that is enlarged stays enlarged when the scale
    // changes.
    m_design.insert(control, QRect(left, top, width, height));
    apply(control);
}

// The unscaled rectangle as last placed; a null one for a control that was never placed.
QRect TestPanel::designPlace(QWidget *control) const
{
    return m_design.value(control);
}

void TestPanel::apply(QWidget *control)
{
    const QRect d = m_design.value(control);
    // Rich texts and pictures grow both ways; a one-line box or a check box
    // only grows wider.
    const bool content = qobject_cast<RichTextBox *>(control) || qobject_cast<ImageView *>(control);
    ScaledLayout::put(control, d, m_scale, content ? ScaledGrowth::Both : ScaledGrowth::Across);
}

void TestPanel::setScale(double scale)
{
    // Set before the loop, because apply() reads it.
    m_scale = scale;
    resize(Twips::toPixels(int(std::lround(DesignWidth * scale))), Twips::toPixels(int(std::lround(DesignHeight * scale))));
    // Positions are worked out afresh from the design rectangles, so rounding does not build up
    // over repeated changes of scale.
    for (auto it = m_design.cbegin(); it != m_design.cend(); ++it)
        apply(it.key());
}

// The box's index counted from the first slot of this kind: the third box has that slot plus 2.
// pictureBox and pictureView do the reverse.
int TestPanel::slotOf(const QCheckBox *box) const
{
    return FirstPictureSlot(m_kind) + int(pictureBoxes.indexOf(box));
}

QCheckBox *TestPanel::pictureBox(int slot) const
{
    // A slot that belongs to another kind falls outside the list and gives null.
    return pictureBoxes.value(slot - FirstPictureSlot(m_kind));
}

ImageView *TestPanel::pictureView(int slot) const
{
    return views.value(slot - FirstPictureSlot(m_kind));
}

void TestPanel::setInputsEnabled(bool enabled)
{
    // Direct children are enough, since Qt disables what is inside a control along with it. Labels
    // are left alone and so do not turn grey.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLabel *>(w))
            w->setEnabled(enabled);
    }
}

void TestPanel::empty()
{
    for (RichTextBox *box : std::as_const(richTexts))
        box->setText(QString());
    for (ImageView *view : std::as_const(views))
        view->clearDisplay();
    for (QCheckBox *box : std::as_const(pictureBoxes)) {
        box->setChecked(false);
        // Without this, values() would still return the previous test's path although the view is
        // blank.
        HeldPicturePath(slotOf(box)).clear();
    }
    inUseBox->setChecked(false);
    numberBox->clear();
    for (QLineEdit *edit : std::as_const(numberBoxes))
        edit->clear();
}

// Takes the numbers as typed, with no check or conversion.
TestValues TestPanel::values() const
{
    TestValues v;
    v.number = numberBox->text();
    // An empty document gives empty bytes instead of RTF markup without text, so emptiness can be
    // tested directly; load() treats empty bytes the same way.
    for (RichTextBox *box : richTexts)
        v.richTexts << (box->document()->isEmpty() ? QByteArray() : Rtf::write(*box->document()));
    // The path comes from the slot, whether or not the box is ticked.
    for (QCheckBox *box : pictureBoxes)
        v.pictures << HeldPicturePath(slotOf(box));
    for (QLineEdit *edit : numberBoxes)
        v.numbers << edit->text();
    v.inUse = inUseBox->isChecked();
    return v;
}

void TestPanel::load(const TestValues &values)
{
    numberBox->setText(values.number);
    // Loops over the controls, not the values: a list that is too short blanks the remaining
    // controls, so nothing of the previous test stays.
    for (qsizetype i = 0; i < richTexts.size(); ++i) {
        const QByteArray rtf = values.richTexts.value(i);
        if (rtf.isEmpty())
            richTexts[i]->setText(QString());
        else
            Rtf::read(rtf, richTexts[i]->document());
    }
    for (qsizetype i = 0; i < numberBoxes.size(); ++i)
        numberBoxes[i]->setText(values.numbers.value(i));
    for (qsizetype i = 0; i < pictureBoxes.size(); ++i) {
        const QString path = values.pictures.value(i);
        // Pairs the lists by index, so each picture box needs its view at the same place.
        ImageView *view = views[i];
        // Held before the picture is opened, so values() returns the stored path even if the
        // picture cannot be shown.
        HeldPicturePath(slotOf(pictureBoxes[i])) = path;
        pictureBoxes[i]->setChecked(!path.isEmpty());
        if (path.isEmpty()) {
            view->clearDisplay();
            continue;
        }
        // Stored pictures are opened by their file name in the program's folder.
        const QString fileName = FileNameOf(path);
        TrapPicture(fileName.trimmed(), [&] {
            // Cleared first, so a picture that fails to open does not leave the previous one on
            // view.
            view->clearDisplay();
            view->setImage(fileName);
            view->display();
        });
    }
    inUseBox->setChecked(values.inUse);
}

// Counts from 1, pictures first and then phrases. In the 3-4 panel 1 to 3 are pictures and 4 to 7
// phrases, so 5 is the second phrase. A number out of range gives null.
QWidget *TestPanel::numbered(int Stt) const
{
    if (Stt >= 1 && Stt <= views.size())
        return views[Stt - 1];
    return richTexts.value(Stt - 1 - int(views.size()));
}

void TestPanel::showAll()
{
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->show();
}

// If the number matches no control, everything is hidden.
void TestPanel::hideAllBut(int Stt)
{
    QWidget *keep = numbered(Stt);
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w != keep)
            w->hide();
    }
}

void TestPanel::toggleEnlarged(QWidget *control)
{
    if (m_kind == TestKind::Choose)
        toggleChoose(control);
    else
        toggleMatch(control);
}

// Enlarges a picture or phrase over the whole panel, or puts it back if it is already enlarged.
void TestPanel::toggleMatch(QWidget *control)
{
    const MatchDesign &d = m_kind == TestKind::Match34 ? match34Design : match45Design;
    const int index = int(views.indexOf(control));
    const int phrase = int(richTexts.indexOf(control));
    // Any other control, or one of another panel, is ignored.
    if (index < 0 && phrase < 0)
        return;
    // The design width itself tells the state, with no separate flag: normal widths are 2475 and
    // 1935, enlarged ones at least 7800. A new design must keep its widths on the right side of
    // EnlargedWidth.
    if (m_design.value(control).width() > EnlargedWidth) {
        if (index >= 0) {
            place(control, d.pictureLefts[index], d.pictureTop, d.pictureWidth, d.pictureHeight);
        } else {
            // Must repeat the column and row choice of buildMatch, so the phrase returns to where
            // it was built.
            const bool last = phrase == views.size();
            place(control, last ? d.pictureLefts[0] : d.pictureLefts[phrase], last ? d.lastPhraseTop : d.phraseTop,
                  d.pictureWidth, d.phraseHeight);
        }
        showAll();
        return;
    }
    // Turns the index into the number numbered() expects: the second phrase of the 3-4 panel gives
    // 3 + 1 + 1 = 5.
    hideAllBut(index >= 0 ? index + 1 : int(views.size()) + phrase + 1);
    if (index >= 0)
        place(control, d.left, d.top, d.pictureBigWidth, d.pictureBigHeight);
    else
        place(control, d.left, d.top, d.phraseBigWidth, d.phraseBigHeight);
}

void TestPanel::toggleChoose(QWidget *control)
{
    RichTextBox *question = richTexts[0];
    RichTextBox *answer = richTexts[1];
    ImageView *view = views[0];
    if (control != question && control != answer && control != view)
        return;
    // The labels are looked up by object name. An unknown name would give null, and the loops
    // below call hide() and show() on each entry.
    QList<QWidget *> others{pictureBoxes[0], inUseBox, numberBox, numberBoxes[0], numberBoxes[1],
                            findChild<QLabel *>(QStringLiteral("Label5")), findChild<QLabel *>(QStringLiteral("Label6")),
                            findChild<QLabel *>(QStringLiteral("Label7"))};
    for (QWidget *large : {static_cast<QWidget *>(question), static_cast<QWidget *>(answer),
                           static_cast<QWidget *>(view)}) {
        if (large != control)
            others << large;
    }
    const QRect design = m_design.value(control);
    // The design height tells the state here, so the enlarged height must differ from each normal
    // one.
    if (design.height() != ChooseEnlargedHeight) {
        // The question keeps its corner when enlarged, because putting it back reads left and top
        // from its current rectangle.
        const int left = control == question ? design.left() : 120;
        const int top = control == question ? design.top() : 390;
        place(control, left, top, 7900, ChooseEnlargedHeight);
        // The titles Label2 to Label4 are not hidden, and Label4 at top 2610 lies within the
        // enlarged area, so the control has to be brought in front.
        control->raise();
        for (QWidget *w : std::as_const(others))
            w->hide();
        return;
    }
    if (control == question)
        place(control, design.left(), design.top(), 3735, 2115);
    else if (control == answer)
        place(control, 120, 2850, 3735, 2115);
    else
        place(control, 4050, 390, 3735, 2115);
    for (QWidget *w : std::as_const(others))
        w->show();
}
