// How far a smart object's filters reach beyond its content, and how a filtered raster that
// carries such margins is drawn into the layer's bounds. Outsets are in source units of the smart
// object; the padding a raster carries is in its own pixels.
#pragma once

#include "layers/smart_object/smart_object_layer.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

namespace vd {

struct SmartFilterInsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool isZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    SmartFilterInsets operator+(const SmartFilterInsets& other) const {
        return {left + other.left, top + other.top, right + other.right, bottom + other.bottom};
    }
    bool operator==(const SmartFilterInsets&) const = default;
};

// A filtered picture with the transparent margin its filters added around the content; a copy
// made for another purpose is a new SmartRaster, which carries no padding unless given one.
struct SmartRaster {
    std::shared_ptr<const QImage> image;
    SmartFilterInsets padding{};

    QSize size() const { return image ? image->size() : QSize(); }
};

// The margin one entry needs: none for a disabled, adjustment, auto tone or unreadable entry or
// an unknown filter; Radial Blur from its centre and method; any other filter its support on
// every side.
SmartFilterInsets smartFilterEntryOutset(const SmartFilterEntry& entry, QSizeF sourceSize);
// The margins of the whole stack added side by side, each side limited to the longer source side.
SmartFilterInsets smartFilterOutsets(const std::vector<SmartFilterEntry>& entries, QSizeF sourceSize);

// Where the layer's filtered content may paint, in the layer's coordinates: its placed content
// grown by the filters' reach on the sides where the placement shows the content's edge. None
// when the filters need no margin or nothing is placed.
std::optional<QRectF> smartFilterPaintRect(const SmartObjectLayer& layer);

// The part of the raster to draw and where, in the layer's coordinates: the fit placement of the
// raster's content area, grown by its padding on the sides where the placement reaches the edge.
SmartObjectPlacement smartObjectDrawRects(const SmartObjectLayer& layer, QSize raster,
                                          const SmartFilterInsets& padding);

}  // namespace vd
