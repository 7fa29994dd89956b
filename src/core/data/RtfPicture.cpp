/*
 * Decodes the pictures collected from RTF into QImages, draws an empty frame for those that give
 * none, and supplies PNG bytes for writing. The callers pass one pixel budget through decode and
 * emptyFrame, which both reduce it, so the total over a document is limited. PNG bytes live in a
 * process-wide cache keyed by QImage::cacheKey and guarded by its mutex; rememberPng fills it and
 * pngOf looks there before encoding.
 */
#include "RtfPicture.h"

#include <QBuffer>
#include <QCache>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Reads a little-endian number, last byte first: 28 00 00 00 gives 40. The caller makes sure that
// the bytes lie within the data.
quint32 readLE(const QByteArray &data, int offset, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(data[offset + i]);
    return value;
}

void appendLE(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A device-independent bitmap is a .bmp file without its 14-byte file header.
QByteArray bmpFileOfDib(const QByteArray &dib)
{
    if (dib.size() < 12)
        return {};
    const quint32 headerSize = readLE(dib, 0, 4);
    // The header states its own size; one that is larger than the data would put the pixel offset
    // outside it.
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    quint32 palette = 0;
    if (headerSize == 12) {
        const quint32 bits = readLE(dib, 10, 2);
        // The 12-byte header is followed by 3-byte palette entries: 8 bits per pixel give 256 * 3
        // = 768 bytes.
        palette = bits <= 8 ? (1u << bits) * 3 : 0;
    } else {
        if (dib.size() < 40)
            return {};
        const quint32 bits = readLE(dib, 14, 2);
        const quint32 compression = readLE(dib, 16, 4);
        const quint32 used = readLE(dib, 32, 4);
        // Longer headers use 4-byte entries and may state how many; zero means the full palette.
        // With 4 bits and none stated that is 16 * 4 = 64 bytes, so the pixels start at 14 + 40 +
        // 64 = 118.
        palette = (used ? std::min<quint32>(used, 256) : (bits <= 8 ? (1u << bits) : 0)) * 4;
        // With a 40-byte header the three 4-byte colour masks stand after it and push the pixels
        // back by 12 bytes; a longer header contains them.
        if (compression == 3 && headerSize == 40)
            palette += 12;
    }
    QByteArray file("BM");
    appendLE(file, quint32(14 + dib.size()), 4);
    appendLE(file, 0, 4);
    appendLE(file, 14 + headerSize + palette, 4);
    file.append(dib);
    return file;
}

QImage readImage(const QByteArray &bytes, const char *format, qint64 &pixelBudget)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the picture's header, so one that is over budget is refused before its
    // pixels are decoded.
    const QSize size = reader.size();
    if (size.isValid()) {
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels > pixelBudget) {
            // A spent budget makes decode return at once for the pictures that follow.
            pixelBudget = 0;
            return {};
        }
    }
    QImage image = reader.read();
    // A null image is 0 by 0 and costs nothing. When the size was not known beforehand this can
    // take the budget below zero, which decode treats as spent.
    pixelBudget -= qint64(image.width()) * image.height();
    return image;
}

// A device-dependent bitmap: rows of raw pixels, top row first.
QImage bitmapImage(const RtfPicture::Source &s, qint64 &pixelBudget)
{
    const int w = s.width, h = s.height;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return {};
    const qint64 pixels = qint64(w) * h;
    if (pixels > pixelBudget) {
        pixelBudget = 0;
        return {};
    }
    int bytesPerPixel = 0;
    QImage::Format format = QImage::Format_Invalid;
    switch (s.bitsPerPixel) {
    case 1: format = QImage::Format_Mono; break;
    case 8: format = QImage::Format_Grayscale8; bytesPerPixel = 1; break;
    case 24: format = QImage::Format_RGB888; bytesPerPixel = 3; break;
    case 32: format = QImage::Format_RGB32; bytesPerPixel = 4; break;
    default: return {};
    }
    const qint64 rowBytes = s.bitsPerPixel == 1 ? (w + 7) / 8 : qint64(w) * bytesPerPixel;
    // The stated row length counts only if a row fits in it; otherwise rows are padded to an even
    // length, so five 24-bit pixels take 15 bytes and a stride of 16.
    const qint64 stride = s.widthBytes >= rowBytes ? s.widthBytes : ((rowBytes + 1) / 2) * 2;
    // This check keeps the reads of the loop below within the data.
    if (stride * h > s.data.size())
        return {};
    QImage image(w, h, format);
    if (image.isNull())
        return {};
    if (format == QImage::Format_Mono)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < h; ++y) {
        const auto *src = reinterpret_cast<const uchar *>(s.data.constData() + stride * y);
        uchar *dst = image.scanLine(y);
        if (s.bitsPerPixel == 24) {
            for (int x = 0; x < w; ++x) { // stored blue, green, red
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        } else {
            // Only the pixels' bytes are copied, as the padding of a QImage row differs from that
            // of the source.
            std::copy(src, src + rowBytes, dst);
        }
    }
    pixelBudget -= pixels;
    return image;
}

} // namespace

namespace RtfPicture {

QImage decode(const Source &s, qint64 &pixelBudget)
{
    if (s.truncated || s.data.isEmpty() || pixelBudget <= 0)
        return {};
    switch (s.kind) {
    case Kind::Png: return readImage(s.data, "png", pixelBudget);
    case Kind::Jpeg: return readImage(s.data, "jpeg", pixelBudget);
    case Kind::Dib: {
        const QByteArray file = bmpFileOfDib(s.data);
        return file.isEmpty() ? QImage() : readImage(file, "bmp", pixelBudget);
    }
    case Kind::Bitmap: return bitmapImage(s, pixelBudget);
    default: return {};
    }
}

QImage emptyFrame(QSize size, qint64 &pixelBudget)
{
    // The frame is drawn small and scaled to its place when the budget is short.
    QSize drawn = size.boundedTo(QSize(1024, 1024));
    // Even the small frame is charged, so the budget may end below zero.
    if (qint64(drawn.width()) * drawn.height() > pixelBudget)
        drawn = QSize(16, 16);
    pixelBudget -= qint64(drawn.width()) * drawn.height();
    QImage frame(drawn, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    // The outline pen reaches one pixel beyond the given width and height, hence the minus one.
    painter.drawRect(0, 0, drawn.width() - 1, drawn.height() - 1);
    return frame;
}

namespace {

// Encodings by the picture's cache key (which changes whenever the picture
// does), costed in bytes.
struct PngCache {
    QMutex mutex;
    QCache<qint64, QByteArray> encodings{64 * 1024 * 1024};
};

PngCache &pngCache()
{
    // Built on first use; C++ makes that initialization happen once even with several threads.
    static PngCache cache;
    return cache;
}

} // namespace

void rememberPng(const QImage &image, const QByteArray &png)
{
    if (image.isNull() || png.isEmpty())
        return;
    PngCache &cache = pngCache();
    const QMutexLocker lock(&cache.mutex);
    // The cache owns the new array and deletes it on eviction or replacement, with the byte count
    // as its cost.
    cache.encodings.insert(image.cacheKey(), new QByteArray(png), qMax<qsizetype>(1, png.size()));
}

QByteArray pngOf(const QImage &image)
{
    if (image.isNull())
        return {};
    {
        PngCache &cache = pngCache();
        const QMutexLocker lock(&cache.mutex);
        // The bytes are copied out while the lock is held, since an insertion by another thread
        // may delete the cached array.
        if (const QByteArray *known = cache.encodings.object(image.cacheKey()))
            return *known;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    // The lock above has been released by now: encoding does not hold up other threads, and
    // rememberPng can lock the same non-recursive mutex.
    rememberPng(image, png);
    return png;
}

} // namespace RtfPicture
