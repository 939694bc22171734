// A greyscale alpha plane attached to a layer (255 shows, 0 hides), where it lies, and the
// settings that refine and apply it. A mask read from a file keeps its plane as the PNG it came
// in: the plane is decoded where it is drawn, at the size drawn, never whole at read.
#pragma once

#include "framework/values/json.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vd {

class LayerMask {
  public:
    // Throws MaskFormatError unless `alpha` holds exactly width x height bytes, and
    // std::invalid_argument for a negative size or a non-finite number.
    LayerMask(QByteArray alpha, int width, int height, QRectF anchorRect, bool isEnabled = true,
              bool isInverted = false, double density = 1, double feather = 0, int contractExpand = 0,
              double smooth = 0);
    // The mask whose plane stays encoded as `png`, whose header states width x height (the
    // reader checks that). Throws std::invalid_argument for a negative size, a non-finite number
    // or an empty PNG.
    static LayerMask encoded(QByteArray png, int width, int height, QRectF anchorRect, bool isEnabled = true,
                             bool isInverted = false, double density = 1, double feather = 0, int contractExpand = 0,
                             double smooth = 0);

    // The plane, width x height bytes; empty for an encoded mask.
    const QByteArray& alpha() const { return _alpha; }
    // True when the plane is held only as its PNG (storedPng).
    bool isEncoded() const { return _alpha.isEmpty() && !_storedPng.isEmpty(); }
    int width() const { return _width; }
    int height() const { return _height; }
    const QRectF& anchorRect() const { return _anchorRect; }
    bool isEnabled() const { return _isEnabled; }
    bool isInverted() const { return _isInverted; }
    double density() const { return _density; }
    double feather() const { return _feather; }
    int contractExpand() const { return _contractExpand; }
    double smooth() const { return _smooth; }

    // A new plane must come with its size, so alpha, width and height change together.
    LayerMask copyWith(std::optional<QRectF> anchorRect = std::nullopt, std::optional<bool> isEnabled = std::nullopt,
                       std::optional<bool> isInverted = std::nullopt, std::optional<double> density = std::nullopt,
                       std::optional<double> feather = std::nullopt, std::optional<int> contractExpand = std::nullopt,
                       std::optional<double> smooth = std::nullopt) const;
    // A new plane drops the stored PNG; the settings keep it.
    LayerMask withPlane(QByteArray alpha, int width, int height) const;
    // The same mask with the PNG its plane was read from, written back as it is instead of
    // encoding the plane again; a save of a large mask costs nothing then.
    LayerMask withStoredPng(QByteArray png) const;
    // Empty unless the mask is encoded or set by withStoredPng (and kept since).
    const QByteArray& storedPng() const { return _storedPng; }

    // "masks/<layerId>.png".
    static std::string assetRefForLayer(const std::string& layerId);

    // The effective alpha after refinement, inversion and density; and the refined plane alone.
    std::string cacheKey(const std::string& stamp) const;
    std::string refineKey(const std::string& stamp) const;

    // Exact comparison of every member but the stored PNG of a mask that holds its plane
    // (QRectF's own == is fuzzy), so not defaulted; an encoded mask's PNG is its plane.
    bool operator==(const LayerMask& other) const;
    size_t hash() const;

    // assetRef, width, height, anchorRect, isEnabled, isInverted, feather, contractExpand,
    // smooth, then density only when it is not 1.
    Json toJson(const std::string& assetRef) const;
    // LayerTypeError for a missing required member or a wrong JSON type; MaskFormatError when
    // the plane does not hold width x height bytes.
    static LayerMask fromJson(const Json& map, QByteArray alpha);
    // The encoded mask of a PNG whose header states `pngSize`: MaskFormatError unless that is
    // width x height.
    static LayerMask fromJsonEncoded(const Json& map, QByteArray png, QSize pngSize);

  private:
    LayerMask() = default;
    // Every member the JSON states, without a plane.
    static LayerMask readSettings(const Json& map);
    void setSettings(QRectF anchorRect, bool isEnabled, bool isInverted, double density, double feather,
                     int contractExpand, double smooth);

    QByteArray _alpha;
    int _width = 0;
    int _height = 0;
    QRectF _anchorRect;
    bool _isEnabled = true;
    bool _isInverted = false;
    double _density = 1;
    double _feather = 0;
    int _contractExpand = 0;
    double _smooth = 0;
    QByteArray _storedPng;
};

}  // namespace vd
