/*
 * Supplies the measures, captions and state of the three-picture, four-phrase test to
 * MatchTestWindow, which does all the work.
 */
#include "Frm_Ghep34.h"

namespace {

// MatchTestWindow indexes these lists directly: lefts and anchors need three entries, and the
// phrase and enlarge-button lists need four.
MatchLayout Layout34()
{
    MatchLayout l;
    l.caption = QStringLiteral("Kiểm tra ghép đôi 3 hình 4 lời");
    l.containerName = QStringLiteral("Frame4");
    l.container = QRect(60, 0, 9465, 5355);
    l.pictureSize = QSize(2985, 1455);
    l.pictureTop = 360;
    l.lefts = {90, 3240, 6360};
    l.pictureLabel = QStringLiteral("Hình %1:");
    l.slotSize = QSize(2985, 1035);
    l.slotTop = 1830;
    // Top left corner of a phrase dropped on each slot. The first slot starts at (90, 1830), so
    // its phrase sits 30 right and 110 down, ending at 2855, inside the slot's 2865.
    l.anchors = {{120, 1940}, {3270, 1940}, {6390, 1940}};
    l.phraseSize = QSize(2925, 915);
    l.phrasePlaces = {{150, 3090}, {3240, 3120}, {6360, 3120}, {150, 4260}};
    l.phraseHomes = {{150, 3090}, {3300, 3090}, {6450, 3090}, {150, 4320}};
    l.phraseLabel = QStringLiteral("Lời %1:");
    l.confirmCaption = QStringLiteral("Đồng ý");
    l.confirmPlace = {4020, 4500};
    l.enlargePlaces = {{5430, 4500}, {6390, 4500}, {7350, 4500}, {8310, 4500}};
    l.enlargedPhrase = QRect(100, 100, 9400, 5200);
    l.enlargedPicture = QRect(100, 100, 9400, 5200);
    l.pictureHidesConfirm = true;
    l.instructionColour = QColor(0, 0, 0xc0);
    l.instructionPlace = {5010, 4950};
    return l;
}

} // namespace

Frm_Ghep34::Frm_Ghep34(QWidget *parent) : MatchTestWindow(Layout34(), Match34State(), parent)
{
    setObjectName(QStringLiteral("Frm_Ghep34"));
}
