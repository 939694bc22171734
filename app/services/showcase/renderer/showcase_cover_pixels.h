// A picture cropped to a screen's aspect and scaled to fit the texture limit, as straight RGBA:
// what a picture shown on a device screen uploads.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace vd {

// The longest side a screen picture uploads at.
inline constexpr int kShowcaseCoverMaxEdge = 4096;

struct ShowcaseCoverPixels {
    int width = 0;
    int height = 0;
    QByteArray rgba{};  // straight 8-bit RGBA rows, top first
};

// The largest rectangle of aspect (width ÷ height) centred in a picture of that size.
QRect showcaseCoverCrop(int width, int height, double aspect);
// The cover crop scaled so its longer edge is at most kShowcaseCoverMaxEdge. Throws std::logic_error
// "Showcase screen picture could not be read" when the pixels cannot be read.
ShowcaseCoverPixels showcaseCoverPixels(const QImage& picture, double aspect);

}  // namespace vd
