#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Places and sizes of the windows are given in twips, 1440 to the logical inch.
namespace Twips {

int toPixels(int twips);
int fromPixels(int pixels);
QRect rect(int left, int top, int width, int height);
QSize size(int width, int height);
QPoint point(int left, int top);

// Sets a widget's geometry from twips.
void place(QWidget *widget, int left, int top, int width, int height);
void resize(QWidget *widget, int width, int height);

} // namespace Twips
