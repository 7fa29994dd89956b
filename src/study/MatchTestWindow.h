#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class ImageView;
class QFrame;
class QLabel;
class QPushButton;
class RichTextBox;
class ScaledLayout;
class TestRun;

// The state of the matching test shown, kept in AppState (Match34… or Match45…).
struct MatchState {
    int pictures = 0; // 3 or 4; there is one phrase more than pictures
    qint16 *pairPoints = nullptr;
    QString *phrases = nullptr;
    qint16 *order = nullptr;
    qint16 *placed = nullptr;
    qint16 *slotRight = nullptr;
    qint16 *selected = nullptr;
};
MatchState Match34State();
MatchState Match45State();

// Where the controls of a matching window stand, in twips.
struct MatchLayout {
    QString caption;
    QString containerName;
    QRect container;
    QSize pictureSize;
    int pictureTop = 0;
    QList<int> lefts; // of the pictures and of their slotFrames
    QString pictureLabel; // "%1" is the picture's number
    QSize slotSize;
    int slotTop = 0;
    QList<QPoint> anchors;
    QSize phraseSize;
    QList<QPoint> phrasePlaces;
    QList<QPoint> phraseHomes;
    QString phraseLabel;
    QString confirmCaption;
    QPoint confirmPlace;
    QList<QPoint> enlargePlaces;
    QRect enlargedPhrase;
    QRect enlargedPicture;
    bool pictureHidesConfirm = false;
    QColor instructionColour;
    QPoint instructionPlace;
};

// A matching test: pictures with a slot under each, one phrase more than
// pictures in a shuffled order. The student drags phrases onto the slotFrames (or,
// without a mouse, chooses a phrase with Space and then a slot with Space),
// may enlarge any picture or phrase to read it, and confirms; each slot whose
// phrase is the right one earns its pair's points.
class MatchTestWindow : public QWidget {
    Q_OBJECT
public:
    // The run whose test this window shows; the confirm button answers to it.
    void setRun(TestRun *run) { m_run = run; }
    const MatchState &state() const { return m_state; }

    QFrame *container = nullptr;
    QList<QLabel *> pictureLabels;
    QList<ImageView *> pictureViews;
    QList<QFrame *> slotFrames;
    QList<QLabel *> phraseLabels;
    QList<RichTextBox *> phraseBoxes;
    QPushButton *Command1 = nullptr;
    QList<QPushButton *> enlargeButtons;
    QLabel *Label10 = nullptr;

protected:
    MatchTestWindow(const MatchLayout &layout, const MatchState &state, QWidget *parent);

    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dropOnPhrase(int box);
    void showSelected();
    void dropOnSlot(QWidget *source, int slot);
    // `design`: where the box's top-left corner goes, a design point (twips).
    void dropOnBackground(QWidget *source, QPoint design);
    void tellPlace(int phrase, const QString &place);
    void Command1_Click();
    void enlargePhrase(int box);
    void enlargePicture(int picture);
    QList<QWidget *> labels() const;
    QRect pictureHome(int picture) const;

    MatchLayout m_layout;
    ScaledLayout *m_scaled = nullptr;
    MatchState m_state;
    TestRun *m_run = nullptr;
};
