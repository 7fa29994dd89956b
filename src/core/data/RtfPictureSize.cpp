#include "RtfPicture.h"

#include <algorithm>
#include <cmath>

// Apart from the pictures' decoding: the size alone needs no image library,
// and the HTML of a document asks for nothing more.

namespace {

constexpr int kLargestSide = 4000;

int clampSide(double pixels)
{
    if (!(pixels >= 1))
        return 1;
    return int(std::min<double>(std::lround(pixels), kLargestSide));
}

} // namespace

namespace RtfPicture {

QSize displaySize(const Source &s, QSize imageSize)
{
    double w = 0, h = 0;
    if (s.goalWidth > 0 && s.goalHeight > 0) {
        w = s.goalWidth / kTwipsPerPixel;
        h = s.goalHeight / kTwipsPerPixel;
    } else if (imageSize.isValid() && !imageSize.isEmpty()) {
        w = imageSize.width();
        h = imageSize.height();
    } else if (s.kind == Kind::Wmf || s.kind == Kind::Emf) {
        w = s.width * 96.0 / 2540.0; // 0.01 mm
        h = s.height * 96.0 / 2540.0;
    } else {
        w = s.width;
        h = s.height;
    }
    const double sx = s.scaleX > 0 ? s.scaleX / 100.0 : 1.0;
    const double sy = s.scaleY > 0 ? s.scaleY / 100.0 : 1.0;
    if (w <= 0 || h <= 0)
        return {32, 32};
    return {clampSide(w * sx), clampSide(h * sy)};
}

} // namespace RtfPicture
