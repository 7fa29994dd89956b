#include "ToolStripIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ToolStripIcons {

namespace {

constexpr int side = 32;

void drawKey(QPainter &p)
{
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), 3));
    p.setBrush(QColor(0xF0, 0xC0, 0x20));
    p.drawEllipse(QRectF(3, 9, 13, 13));
    p.drawLine(QPointF(16, 15.5), QPointF(29, 15.5));
    p.drawLine(QPointF(25, 15.5), QPointF(25, 21));
    p.drawLine(QPointF(29, 15.5), QPointF(29, 21));
}

void drawNew(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3, 17, 24));
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23, 16), QPointF(23, 28));
    p.drawLine(QPointF(17, 22), QPointF(29, 22));
}

void drawEdit(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 3, 17, 24));
    p.setPen(QPen(QColor(0x20, 0x40, 0xC0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27, 7), QPointF(13, 24));
    p.setPen(QPen(Qt::black, 2));
    p.drawPoint(QPointF(12, 26));
}

void drawDelete(QPainter &p)
{
    p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
}

void drawLock(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 11), QPointF(9, 15));
    p.drawLine(QPointF(23, 11), QPointF(23, 15));
    p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
    p.setBrush(QColor(0xF0, 0xC0, 0x20));
    p.drawRect(QRectF(6, 15, 20, 14));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(14, 19, 4, 4));
}

void drawStudents(QPainter &p)
{
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.5));
    p.setBrush(QColor(0x60, 0x90, 0xE0));
    p.drawEllipse(QRectF(11, 3, 10, 10));
    QPainterPath body;
    body.moveTo(5, 29);
    body.cubicTo(5, 15, 27, 15, 27, 29);
    body.closeSubpath();
    p.drawPath(body);
}

void drawGrades(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 5, 26, 22));
    for (int y = 11; y < 27; y += 6)
        p.drawLine(QPointF(3, y), QPointF(29, y));
    p.drawLine(QPointF(13, 5), QPointF(13, 27));
    p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 2));
    p.drawText(QRectF(14, 11, 15, 16), Qt::AlignCenter, QStringLiteral("10"));
}

void drawExit(QPainter &p)
{
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1.5));
    p.setBrush(QColor(0xA0, 0x70, 0x40));
    p.drawRect(QRectF(4, 3, 14, 26));
    p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(13, 16), QPointF(29, 16));
    p.drawLine(QPointF(23, 10), QPointF(29, 16));
    p.drawLine(QPointF(23, 22), QPointF(29, 16));
}

void drawRequests(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(QColor(0xFF, 0xFF, 0xC0));
    p.drawRect(QRectF(3, 6, 26, 20));
    p.drawLine(QPointF(3, 6), QPointF(16, 17));
    p.drawLine(QPointF(29, 6), QPointF(16, 17));
}

// Two databases with an arrow from one to the other: data copied between them.
void drawDataCopy(QPainter &p)
{
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1.5));
    for (const qreal left : {2.0, 18.0}) {
        p.setBrush(QColor(0xC8, 0xD8, 0xF0));
        p.drawRect(QRectF(left, 8, 12, 16));
        p.drawEllipse(QRectF(left, 22, 12, 5));
        p.drawEllipse(QRectF(left, 5, 12, 5));
    }
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
    p.drawLine(QPointF(10, 16), QPointF(22, 16));
    p.drawLine(QPointF(18, 12), QPointF(22, 16));
    p.drawLine(QPointF(18, 20), QPointF(22, 16));
}

void drawCheck(QPainter &p)
{
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 20, 26));
    p.setPen(QPen(Qt::gray, 1.5));
    for (int y = 9; y < 27; y += 6)
        p.drawLine(QPointF(9, y), QPointF(21, y));
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(14, 20), QPointF(19, 26));
    p.drawLine(QPointF(19, 26), QPointF(29, 12));
}

} // namespace

QIcon icon(Picture picture)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Picture::Key:
        drawKey(p);
        break;
    case Picture::New:
        drawNew(p);
        break;
    case Picture::Edit:
        drawEdit(p);
        break;
    case Picture::Delete:
        drawDelete(p);
        break;
    case Picture::Lock:
        drawLock(p);
        break;
    case Picture::Students:
        drawStudents(p);
        break;
    case Picture::Grades:
        drawGrades(p);
        break;
    case Picture::Exit:
        drawExit(p);
        break;
    case Picture::Requests:
        drawRequests(p);
        break;
    case Picture::DataCopy:
        drawDataCopy(p);
        break;
    case Picture::Check:
        drawCheck(p);
        break;
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace ToolStripIcons
