/*
 * Supplies the workspace's toolbar and menu pictures by drawing them in code. icon passes two of
 * them on to ToolStripIcons and paints the others on a transparent square pixmap, with one draw
 * routine per picture. The routines share a single painter and leave their pen and brush set, so
 * each one sets what it needs before drawing.
 */
#include "WorkspaceIcons.h"

#include "ToolStripIcons.h"

#include <QPainter>
#include <QPixmap>

namespace WorkspaceIcons {

namespace {

// The coordinates in the draw routines are written for this size and do not scale with it.
constexpr int side = 32;

void drawPage(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

void drawContent(QPainter &p)
{
    drawPage(p, QRectF(6, 3, 20, 26));
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.5));
    // Draws four lines of text, at heights 9, 14, 19 and 24, inside the page that ends at 29.
    for (int y = 9; y <= 24; y += 5)
        p.drawLine(QPointF(9, y), QPointF(23, y));
}

void drawFramePicture(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(QColor(0xC0, 0xE0, 0xFF));
    p.drawRect(QRectF(3, 6, 26, 20));
    p.setBrush(QColor(0xF0, 0xC0, 0x20));
    // Drops the outline for the circle and the hill; the hill is drawn last and covers the lower
    // part of the background.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(20, 9, 6, 6));
    p.setBrush(QColor(0x30, 0x90, 0x30));
    const QPointF hill[] = {{4, 25}, {13, 13}, {21, 25}};
    p.drawPolygon(hill, 3);
}

void drawTests(QPainter &p)
{
    drawPage(p, QRectF(5, 3, 22, 26));
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(9, 16), QPointF(14, 22));
    p.drawLine(QPointF(14, 22), QPointF(24, 8));
}

void drawWriteRequest(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(QColor(0xFF, 0xFF, 0xC0));
    p.drawRoundedRect(QRectF(3, 4, 24, 17), 4, 4);
    // The tail starts at 20, just inside the bubble that ends at 21, so the two shapes join. The
    // thick pen stroke comes last to lie on top.
    const QPointF tail[] = {{8, 20}, {8, 27}, {14, 20}};
    p.drawPolygon(tail, 3);
    p.setPen(QPen(QColor(0x20, 0x40, 0xC0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(29, 10), QPointF(18, 24));
}

void drawFont(QPainter &p)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x20, 0x80));
    p.drawText(QRectF(0, 0, 22, 30), Qt::AlignCenter, QStringLiteral("A"));
    // The painter holds its own copy of the font, so the new size takes effect only with the
    // second setFont.
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(0xC0, 0x00, 0x00));
    p.drawText(QRectF(17, 10, 15, 20), Qt::AlignCenter, QStringLiteral("a"));
}

void drawSave(QPainter &p)
{
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1.5));
    p.setBrush(QColor(0x40, 0x60, 0xB0));
    p.drawRect(QRectF(4, 4, 24, 24));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawRect(QRectF(8, 18, 16, 10));
}

void drawWindow(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Qt::darkGray, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(QColor(0x20, 0x40, 0xA0));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3.5));
}

void drawCascade(QPainter &p)
{
    // The windows start at 3, 9 and 15, so the last ends at 29, within the square. Each later one
    // covers part of the one before, which gives the stacked look.
    for (int i = 0; i < 3; ++i)
        drawWindow(p, QRectF(3 + 6 * i, 3 + 6 * i, 14, 14));
}

void drawTileHorizontal(QPainter &p)
{
    drawWindow(p, QRectF(3, 3, 26, 12));
    drawWindow(p, QRectF(3, 17, 26, 12));
}

void drawTileVertical(QPainter &p)
{
    drawWindow(p, QRectF(3, 3, 12, 26));
    drawWindow(p, QRectF(17, 3, 12, 26));
}

void drawArrangeIcons(QPainter &p)
{
    for (int i = 0; i < 3; ++i)
        drawWindow(p, QRectF(2 + 10 * i, 22, 8, 7));
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    // drawWindow leaves a blue brush set; without this line the dashed rectangle would be filled
    // with it.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 26, 15));
}

} // namespace

QIcon icon(Picture picture)
{
    if (picture == Picture::Exit)
        return ToolStripIcons::icon(ToolStripIcons::Picture::Exit);
    if (picture == Picture::Requests)
        return ToolStripIcons::icon(ToolStripIcons::Picture::Requests);
    QPixmap pixmap(side, side);
    // A new pixmap's contents are undefined until filled, and transparency lets the toolbar show
    // around the drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Picture::Content:
        drawContent(p);
        break;
    case Picture::FramePicture:
        drawFramePicture(p);
        break;
    case Picture::Tests:
        drawTests(p);
        break;
    case Picture::WriteRequest:
        drawWriteRequest(p);
        break;
    case Picture::Font:
        drawFont(p);
        break;
    case Picture::Save:
        drawSave(p);
        break;
    case Picture::Cascade:
        drawCascade(p);
        break;
    case Picture::TileHorizontal:
        drawTileHorizontal(p);
        break;
    case Picture::TileVertical:
        drawTileVertical(p);
        break;
    case Picture::ArrangeIcons:
        drawArrangeIcons(p);
        break;
    // These two have returned above; they are listed so that the switch names every picture it can
    // be given.
    case Picture::Requests:
    case Picture::Exit:
        break;
    }
    // Painting must finish before the pixmap is handed to QIcon, since the painter is still active
    // on it until then.
    p.end();
    return QIcon(pixmap);
}

} // namespace WorkspaceIcons
