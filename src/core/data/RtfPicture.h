#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The pictures of RTF documents (\pict groups): what the reader collects and
// how it becomes something to show.
namespace RtfPicture {

enum class Kind { Unknown, Png, Jpeg, Dib, Bitmap, Wmf, Emf, Mac };

struct Source {
    Kind kind = Kind::Unknown;
    QByteArray data;
    bool truncated = false;    // more data than the reader keeps
    int width = 0;             // \picw: pixels for bitmaps, 0.01 mm for metafiles
    int height = 0;            // \pich
    int goalWidth = 0;         // \picwgoal, twips
    int goalHeight = 0;        // \pichgoal, twips
    int scaleX = 100;          // \picscalex, percent
    int scaleY = 100;
    int bitsPerPixel = 1;      // \wbmbitspixel
    int widthBytes = 0;        // \wbmwidthbytes
};

// The size at which the picture is shown, in document pixels (15 twips each).
QSize displaySize(const Source &source, QSize imageSize);

// The picture itself, or a null image when it cannot be read or would take more
// than the pixels left in the budget (which it then uses up).
QImage decode(const Source &source, qint64 &pixelBudget);

// What stands in for a picture that cannot be shown: an empty frame.
QImage emptyFrame(QSize size, qint64 &pixelBudget);

// The picture as PNG bytes, the form the writer stores. Encoding is the slow
// part of writing a document with pictures, and a document saved again holds
// the same pictures: a picture read from PNG keeps its stored bytes, and an
// encoding is kept while the picture is unchanged (up to a bounded memory).
QByteArray pngOf(const QImage &image);
// Remembers the PNG bytes a picture was read from.
void rememberPng(const QImage &image, const QByteArray &png);

// One document pixel in twips.
constexpr double kTwipsPerPixel = 15.0;

} // namespace RtfPicture
