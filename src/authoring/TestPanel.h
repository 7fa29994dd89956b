#pragma once

#include "TestRecordRules.h"

#include <QFrame>
#include <QHash>
#include <QRect>
#include <QList>

class ImageView;
class QCheckBox;
class QLabel;
class QLineEdit;
class RichTextBox;

// One panel of the test editor: every box of one kind of test, placed as the
// editor's design gives them. The panel shows and collects a test's values; the
// pictures it stores are the paths held for its slots, its views only show them.
class TestPanel : public QFrame {
    Q_OBJECT
public:
    TestPanel(TestKind kind, QWidget *parent);

    TestKind kind() const { return m_kind; }

    // In the order of the kind's layout (see TestLayout).
    QList<RichTextBox *> richTexts;
    QList<ImageView *> views;
    QList<QCheckBox *> pictureBoxes; // slot FirstPictureSlot(kind) + index
    QLineEdit *numberBox = nullptr;  // "Thứ tự đề"
    QList<QLineEdit *> numberBoxes;
    QCheckBox *inUseBox = nullptr;   // "Sử dụng"
    QList<QLabel *> titles;

    // The inputs: rich-text boxes, image views, check boxes and number boxes.
    void setInputsEnabled(bool enabled);
    // Empties every input; the picture boxes are unticked and their held paths emptied.
    void empty();

    TestValues values() const;
    // Puts a stored test into the panel. A picture that cannot be shown gives the
    // missing-file message and the next step goes on.
    void load(const TestValues &values);

    // A click on a rich-text box or an image view: the control covers the panel,
    // or, when it covers it already, every control comes back to its place.
    void toggleEnlarged(QWidget *control);
    // Shows every control of the panel, or hides all but the one numbered Stt
    // (a matching panel numbers its image views first, then its phrase boxes).
    void showAll();
    void hideAllBut(int Stt);
    QWidget *numbered(int Stt) const;

    // Places a control at its design place (twips), scaled as the panel is.
    void place(QWidget *control, int left, int top, int width, int height);
    QRect designPlace(QWidget *control) const;
    // A window larger than its design gives the panel and its boxes the extra
    // room: every place is multiplied by the scale (1 = the design size).
    void setScale(double scale);
    double scale() const { return m_scale; }

    // The picture boxes' and the controls' numbers, as the editor's routines use them.
    int slotOf(const QCheckBox *box) const;
    QCheckBox *pictureBox(int slot) const;
    ImageView *pictureView(int slot) const;

signals:
    void pictureBoxClicked(int slot, bool ticked);
    void enlargeClicked(QWidget *control);

private:
    void build();
    void buildChoose();
    void buildMatch(int pictures, int phrases);
    void toggleChoose(QWidget *control);
    void toggleMatch(QWidget *control);

    void apply(QWidget *control);

    TestKind m_kind;
    QHash<QWidget *, QRect> m_design;
    double m_scale = 1;
};
