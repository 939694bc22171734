// The device targets: the pixel size of one device screen with its device-frame mockup
// picture, looked up by identifier.
#pragma once

#include <QRectF>

#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class DevicePlatform { iosPhone, iosTablet, appleWatch, androidPhone, mac };

struct DeviceTarget {
    std::string id;
    std::string label;
    DevicePlatform platform = DevicePlatform::iosPhone;
    int width = 0;
    int height = 0;
    std::string mockupAsset;  // "assets/" and the path inside the assets folder
    // Where the screen lies in the mockup: left, top, right, bottom as fractions.
    QRectF screenRect{};
    std::string slug;

    // mockupAsset relative to the assets folder, where the picture is read and written.
    std::string mockupInAssets() const;

    // Exact comparison of the screen rectangle (QRectF's own == is fuzzy), so not defaulted.
    bool operator==(const DeviceTarget& other) const;
    size_t hash() const;
};

// The rectangle with x and y exchanged: the screen fractions of a landscape twin.
QRectF transposedRect(const QRectF& rect);

class DeviceTargets {
  public:
    // The 29 targets in table order.
    static const std::vector<DeviceTarget>& all();
    // The target whose id is exactly `id`, or nullptr.
    static const DeviceTarget* byId(std::string_view id);
};

}  // namespace vd
