#pragma once

#include "Twips.h"

#include <QWidget>

// Place and size in twips for the content controls (rich-text box, image view),
// which windows move and resize by the numbers of their layouts.
template <class Control>
class TwipsPlacement {
public:
    int leftTwips() const { return Twips::fromPixels(widget()->x()); }
    int topTwips() const { return Twips::fromPixels(widget()->y()); }
    int widthTwips() const { return Twips::fromPixels(widget()->width()); }
    int heightTwips() const { return Twips::fromPixels(widget()->height()); }
    void setLeftTwips(int twips) { widget()->move(Twips::toPixels(twips), widget()->y()); }
    void setTopTwips(int twips) { widget()->move(widget()->x(), Twips::toPixels(twips)); }
    void setWidthTwips(int twips) { widget()->resize(Twips::toPixels(twips), widget()->height()); }
    void setHeightTwips(int twips) { widget()->resize(widget()->width(), Twips::toPixels(twips)); }
    void placeTwips(int left, int top, int width, int height) { Twips::place(widget(), left, top, width, height); }

private:
    QWidget *widget() { return static_cast<Control *>(this); }
    const QWidget *widget() const { return static_cast<const Control *>(this); }
};
