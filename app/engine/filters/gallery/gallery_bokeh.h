// Bokeh for a lens pin: local luminance peaks inside its blurred area become discs of light the
// size of the blur there, added over the blurred picture.
#pragma once

#include "framework/async/task.h"
#include "engine/filters/gallery/gallery_geometry.h"

#include <QByteArray>
#include <QImage>

#include <vector>

namespace vd {

struct BokehSprite {
    double x = 0, y = 0;  // pixel centre
    double radius = 0;
    double red = 0, green = 0, blue = 0;  // 0..1, premultiplied light to add
};

struct BokehFindArgs {
    QByteArray bytes;  // packed premultiplied RGBA
    int width = 0, height = 0;
    LensPinGeometry geometry;
    double bokeh = 0, bokehColor = 0;  // 0..1
};

inline constexpr std::size_t kMaxBokehSprites = 20000;

// The strongest sprites first, at most kMaxBokehSprites.
std::vector<BokehSprite> findBokehSprites(const BokehFindArgs& args);
Task<std::vector<BokehSprite>> findBokehSpritesInBackground(BokehFindArgs args);
QImage drawBokehSprites(const QImage& image, const std::vector<BokehSprite>& sprites);

}  // namespace vd
