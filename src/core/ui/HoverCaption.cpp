/*
 * Shows and hides a label of a window as the caption of the control under the mouse.
 * NewHoverCaption makes the label hidden, and the other functions find it again by its object
 * name, so that name is the link between them. ShowHoverCaption either hides the label or sets its
 * text, measures it, clamps its place and brings it to the front. The three wrappers at the end
 * fix the label name and the limits.
 */
#include "HoverCaption.h"

#include "Twips.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

void ShowHoverCaption(QWidget *window, const QString &labelName, const QString &text, int left, int top,
                      int xMouse, int yMouse, int maxX, int maxY)
{
    if (!window)
        return;
    QLabel *label = window->findChild<QLabel *>(labelName);
    if (!label)
        return;
    constexpr int edge = 50;
    // The comparisons are strict: with a limit of 325, positions 51 to 324 show the caption, while
    // 50 and 325 hide it.
    if (!(edge < xMouse && xMouse < maxX && edge < yMouse && yMouse < maxY)) {
        label->hide();
        return;
    }
    // The text goes in before adjustSize(), whose width is used below; the height is a fixed 255
    // twips whatever the font.
    label->setText(text);
    label->adjustSize();
    const int width = label->width();
    const int height = Twips::toPixels(255);
    int x = Twips::toPixels(left);
    int y = Twips::toPixels(top);
    // A long caption stays inside the window: it moves left (or up) rather than
    // running off its edge.
    if (const QWidget *area = label->parentWidget()) {
        // In an area 400 wide, a caption of 150 asked for at 300 moves to 250. One wider than the
        // area gives a negative limit, which max() raises to 0, so its start stays visible.
        x = std::max(0, std::min(x, area->width() - width));
        y = std::max(0, std::min(y, area->height() - height));
    }
    label->setGeometry(x, y, width, height);
    // Moved over its control, the caption must not take the mouse from it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->raise();
    label->show();
}

QLabel *NewHoverCaption(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Box);
    // Without this the label would not paint the palette's Window colour behind its text.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    label->setPalette(pal);
    label->hide();
    return label;
}

void HideHoverCaption(QWidget *window, const QString &labelName)
{
    if (!window)
        return;
    if (QLabel *label = window->findChild<QLabel *>(labelName))
        label->hide();
}

void MouseMove2(QWidget *FrmName, const QString &TextName, int LeftBoottom, int TopBoottom, int XMouse, int YMouse)
{
    ShowHoverCaption(FrmName, QStringLiteral("Label7"), TextName, LeftBoottom, TopBoottom, XMouse, YMouse, 325, 325);
}

void MouseMove1(QWidget *FrmName, const QString &TextName, int LeftBoottom, int TopBoottom, int XMouse, int YMouse)
{
    ShowHoverCaption(FrmName, QStringLiteral("Label7"), TextName, LeftBoottom, TopBoottom, XMouse, YMouse, 325, 325);
}

void MoveMouse(QWidget *FrmName, const QString &TextName, int LeftBoottom, int TopBoottom, int XMouse, int YMouse)
{
    ShowHoverCaption(FrmName, QStringLiteral("Label6"), TextName, LeftBoottom, TopBoottom, XMouse, YMouse, 325, 325);
}
