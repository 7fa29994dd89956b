/*
 * Converts between twips and pixels at the primary screen's logical resolution, read anew on each
 * call; the geometry helpers convert each number on its own through toPixels.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

double dotsPerInch()
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInch();
    return 96.0;
}

} // namespace

namespace Twips {

int toPixels(int twips)
{
    // At 96 dots per inch 100 twips give 6.67, rounded to 7; fromPixels(7) returns 105, so a round
    // trip may not restore the number.
    return int(std::lround(twips * dotsPerInch() / 1440.0));
}

int fromPixels(int pixels)
{
    return int(std::lround(pixels * 1440.0 / dotsPerInch()));
}

QRect rect(int left, int top, int width, int height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

QSize size(int width, int height)
{
    return {toPixels(width), toPixels(height)};
}

QPoint point(int left, int top)
{
    return {toPixels(left), toPixels(top)};
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(rect(left, top, width, height));
}

void resize(QWidget *widget, int width, int height)
{
    widget->resize(size(width, height));
}

} // namespace Twips
