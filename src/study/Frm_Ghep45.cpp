/*
 * Supplies the measures, captions and state of the four-picture, five-phrase test to
 * MatchTestWindow, which does all the work.
 */
#include "Frm_Ghep45.h"

namespace {

// Lists read per picture need four entries and lists read per phrase need five, since the window
// indexes them without checking their length.
MatchLayout Layout45()
{
    MatchLayout l;
    l.caption = QStringLiteral("Kiểm tra ghép đôi 4 hình 5 lời");
    l.containerName = QStringLiteral("Frame5");
    l.container = QRect(30, 30, 9465, 5325);
    l.pictureSize = QSize(2325, 1275);
    l.pictureTop = 360;
    l.lefts = {60, 2400, 4740, 7080};
    l.pictureLabel = QStringLiteral("Hình %1");
    l.slotSize = QSize(2325, 1095);
    l.slotTop = 1650;
    // A dropped phrase lands 70 below the slot's top: 1720 plus its height of 1005 gives 2725,
    // still inside the slot, which ends at 2745.
    l.anchors = {{60, 1720}, {2400, 1720}, {4740, 1720}, {7080, 1720}};
    l.phraseSize = QSize(2325, 1005);
    l.phrasePlaces = {{60, 3000}, {2400, 3000}, {4740, 3000}, {7080, 3000}, {60, 4260}};
    l.phraseHomes = {{60, 2970}, {2460, 2970}, {4830, 2970}, {7200, 2970}, {60, 4260}};
    l.phraseLabel = QStringLiteral("Lời %1");
    l.confirmCaption = QStringLiteral("Đồng  ý");
    l.confirmPlace = {3300, 4470};
    l.enlargePlaces = {{4470, 4470}, {5430, 4470}, {6390, 4470}, {7350, 4470}, {8310, 4470}};
    l.enlargedPhrase = QRect(75, 100, 9400, 5200);
    l.enlargedPicture = QRect(60, 360, 9400, 5200);
    // The confirm button stays off the list of controls hidden while a picture is enlarged.
    l.pictureHidesConfirm = false;
    l.instructionColour = QColor(0, 0, 0xff);
    l.instructionPlace = {4530, 4950};
    return l;
}

} // namespace

Frm_Ghep45::Frm_Ghep45(QWidget *parent) : MatchTestWindow(Layout45(), Match45State(), parent)
{
    setObjectName(QStringLiteral("Frm_Ghep45"));
}
