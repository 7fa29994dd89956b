/*
 * Goes through the picture entries, skips those whose file exists, and paints and saves the rest.
 * WriteMissingDemoPictures takes title, boxes and colour from the JSON, and drawPicture turns them
 * into an image in memory. Without boxes the result is a small icon filled with the colour; with
 * boxes it is a larger diagram, a title bar above a row of boxes joined by arrows. The first
 * picture that can't be saved ends the work with an AppError.
 */
#include "DemoPictures.h"

#include "AppError.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage drawPicture(const QString &title, const QStringList &boxes, const QColor &color)
{
    const bool icon = boxes.isEmpty();
    QImage image(icon ? QSize(160, 120) : QSize(480, 320), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (icon) {
        p.fillRect(image.rect(), color);
        p.setPen(Qt::white);
        QFont f(QStringLiteral(".VnTime"));
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, title);
        return image;
    }
    p.fillRect(QRect(0, 0, image.width(), 56), color);
    p.setPen(Qt::white);
    QFont f(QStringLiteral(".VnTime"));
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, image.width(), 56), Qt::AlignCenter, title);
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    const int n = int(boxes.size());
    // The free width is shared among the spaces between the boxes and at both edges. Three boxes
    // leave (480 - 360) / 4 = 30, so they start at 30, 180 and 330.
    const int w = 120, h = 60, gap = (image.width() - n * w) / (n + 1);
    for (int i = 0; i < n; ++i) {
        const QRect box(gap + i * (w + gap), 150, w, h);
        // Pen and brush are set anew for each box, because the caption below turns the pen black.
        p.setPen(QPen(color, 2));
        p.setBrush(color.lighter(170));
        p.drawRoundedRect(box, 8, 8);
        p.setPen(Qt::black);
        p.drawText(box.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, boxes[i]);
        if (i + 1 < n) {
            // With three boxes the first has right() = 149, so its arrow runs from 153 to 175, and
            // the next box starts at 180.
            const QPoint a(box.right() + 4, box.center().y()), b(box.right() + gap - 4, box.center().y());
            p.setPen(QPen(color, 2));
            p.drawLine(a, b);
            p.drawLine(b, b + QPoint(-8, -6));
            p.drawLine(b, b + QPoint(-8, 6));
        }
    }
    return image;
}

} // namespace

void WriteMissingDemoPictures(const QJsonArray &pictures, const QDir &folder)
{
    for (const QJsonValue &v : pictures) {
        const QJsonObject o = v.toObject();
        const QString path = folder.filePath(o.value(QLatin1String("file")).toString());
        if (QFileInfo::exists(path))
            continue;
        QStringList boxes;
        for (const QJsonValue &b : o.value(QLatin1String("boxes")).toArray())
            boxes << b.toString();
        const QImage image =
            drawPicture(o.value(QLatin1String("title")).toString(), boxes, QColor(o.value(QLatin1String("color")).toString()));
        // The format is named, so the file is a BMP whatever its extension.
        if (!image.save(path, "BMP"))
            throw AppError(ErrorNumber::DatabaseError, QStringLiteral("Không ghi được hình %1").arg(path));
    }
}
