// A mockup displacement map: its picture, where it lies in the layer and how strongly it shifts.
#pragma once

#include "framework/values/json.h"

#include <QByteArray>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vd {

class DisplacementSpec {
  public:
    using Loader = std::function<std::optional<QByteArray>(const std::string& reference)>;

    // Throws std::invalid_argument for empty bytes, a rectangle without area or a non-finite one,
    // or a strength that is not finite and above zero.
    DisplacementSpec(std::shared_ptr<const QByteArray> bytes, QRectF rect, double strength);

    const std::shared_ptr<const QByteArray>& bytes() const { return _bytes; }
    const QRectF& rect() const { return _rect; }
    double strength() const { return _strength; }

    // "assets/<layerId>_displace.png".
    static std::string assetRefForLayer(const std::string& layerId);
    // Carried from the old bounds onto the new: the rectangle moved and scaled, the strength
    // scaled by the mean of the two scales, the bytes shared.
    DisplacementSpec mapped(const QRectF& from, const QRectF& to) const;

    // Equal pictures compare equal whichever buffer holds them; caches key maps by the shared
    // buffer itself (`bytes()`), never by its address.
    bool operator==(const DisplacementSpec& other) const;
    size_t hash() const;

    Json toJson(const std::string& assetRef) const;
    // None unless the map is complete, the rectangle and strength are usable and the picture is
    // found and not empty. Never throws; a loader that throws counts as no picture.
    static std::optional<DisplacementSpec> fromJson(const Json& json, const Loader& loadAsset);

  private:
    std::shared_ptr<const QByteArray> _bytes;
    QRectF _rect;
    double _strength;
};

}  // namespace vd
