/*
 * Holds the fixed table of device targets, built on first use and then shared for the rest of the
 * program. Small helpers derive the identifier, label, picture path and slug of a row from a few
 * arguments, and most rows are added as a portrait and landscape pair. Lookup scans the table in
 * order and hands out pointers into it. Equality and hash cover the same fields and must be
 * changed together.
 */
#include "core/constants/device_targets.h"

#include "framework/values/hash_combine.h"

#include <functional>

namespace vd {
namespace {

constexpr const char* kInch = "\"";
// A hex escape takes in every hex digit that follows it, so the closing space also ends the
// escape.
constexpr const char* kTimes = " \xC3\x97 ";  // U+00D7 between spaces

QRectF fractions(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// A target and its landscape twin: sizes and screen fractions exchanged.
void addPair(std::vector<DeviceTarget>& out, const std::string& id, const std::string& label,
             const std::string& landscapeLabel, DevicePlatform platform, int width, int height, QRectF screen,
             const std::string& slug) {
    out.push_back({id, label, platform, width, height, "assets/mockups/" + id + ".png", screen, slug});
    // For iphone_6_9 this adds iphone_6_9_landscape at 2868 x 1320 with its own picture file, and
    // the screen edges 0.035, 0.02, 0.965, 0.98 become 0.02, 0.035, 0.98, 0.965.
    out.push_back({id + "_landscape", landscapeLabel, platform, height, width,
                   "assets/mockups/" + id + "_landscape.png", transposedRect(screen), slug + "-Landscape"});
}

void addPhone(std::vector<DeviceTarget>& out, const std::string& id, const std::string& size, int w, int h,
              QRectF screen) {
    const std::string label = "iPhone " + size + kInch;
    addPair(out, id, label, label + " Landscape", DevicePlatform::iosPhone, w, h, screen, "iPhone-" + size);
}

void addTablet(std::vector<DeviceTarget>& out, const std::string& id, const std::string& name, const std::string& slug,
               int w, int h) {
    const std::string label = name + kInch;
    addPair(out, id, label + " Portrait", label + " Landscape", DevicePlatform::iosTablet, w, h,
            fractions(0.05, 0.055, 0.95, 0.945), slug);
}

// Mac rows have no landscape twin, and all share one picture and one screen rectangle. The plain
// "x" goes into the id and slug (mac_1280x800, Mac-1280x800), the multiplication sign only into
// the label.
void addMac(std::vector<DeviceTarget>& out, int w, int h) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    out.push_back({"mac_" + size, "Mac " + std::to_string(w) + kTimes + std::to_string(h), DevicePlatform::mac, w, h,
                   "assets/mockups/macbook_pro.png", fractions(0.116, 0.057, 0.884, 0.891), "Mac-" + size});
}

// The order of the calls is the order callers see in DeviceTargets::all(). Ids must stay unique,
// since byId stops at the first match.
std::vector<DeviceTarget> buildTargets() {
    std::vector<DeviceTarget> t;
    const QRectF tallPhone = fractions(0.035, 0.02, 0.965, 0.98);
    addPhone(t, "iphone_6_9", "6.9", 1320, 2868, tallPhone);
    addPhone(t, "iphone_6_5", "6.5", 1242, 2688, fractions(0.04, 0.045, 0.96, 0.955));
    addPhone(t, "iphone_6_3", "6.3", 1206, 2622, tallPhone);
    addPhone(t, "iphone_6_1", "6.1", 1170, 2532, tallPhone);
    // The side margins differ here, 0.03 on the left and 0.015 on the right; in the landscape twin
    // they become the top and bottom margins.
    addPair(t, "iphone_duo_outer", "iPhone Duo Outer", "iPhone Duo Outer Landscape", DevicePlatform::iosPhone, 1398,
            2034, fractions(0.03, 0.011, 0.985, 0.989), "iPhone-Duo-Outer");
    addPair(t, "iphone_duo_inner", "iPhone Duo Inner", "iPhone Duo Inner Landscape", DevicePlatform::iosPhone, 2007,
            2853, fractions(0.023, 0.016, 0.977, 0.984), "iPhone-Duo-Inner");
    addTablet(t, "ipad_13", "iPad 13", "iPad-13", 2064, 2752);
    addTablet(t, "ipad_11", "iPad 11", "iPad-11", 1668, 2420);
    addTablet(t, "ipad_12_9", "iPad Pro 12.9", "iPad-12.9", 2048, 2732);
    addTablet(t, "ipad_10_5", "iPad 10.5", "iPad-10.5", 1668, 2224);
    addTablet(t, "ipad_9_7", "iPad 9.7", "iPad-9.7", 1536, 2048);
    addPair(t, "apple_watch", "Apple Watch Portrait", "Apple Watch Landscape", DevicePlatform::appleWatch, 422, 514,
            fractions(0.055, 0.045, 0.945, 0.955), "Apple-Watch");
    t.push_back({"android_phone", "Android Phone", DevicePlatform::androidPhone, 1080, 2400,
                 "assets/mockups/android_phone.png", fractions(0.04, 0.025, 0.96, 0.975), "Android-Phone"});
    addMac(t, 1280, 800);
    addMac(t, 1440, 900);
    addMac(t, 2560, 1600);
    addMac(t, 2880, 1800);
    return t;
}

}  // namespace

bool DeviceTarget::operator==(const DeviceTarget& other) const {
    return id == other.id && label == other.label && platform == other.platform && width == other.width &&
           height == other.height && mockupAsset == other.mockupAsset && slug == other.slug &&
           screenRect.x() == other.screenRect.x() && screenRect.y() == other.screenRect.y() &&
           screenRect.width() == other.screenRect.width() && screenRect.height() == other.screenRect.height();
}

// Starts from the id and mixes in every other field that operator== compares, so equal targets
// give equal hashes. The order of mixing is part of the result.
size_t DeviceTarget::hash() const {
    size_t h = std::hash<std::string>{}(id);
    for (const std::string* text : {&label, &mockupAsset, &slug}) h = hashCombine(h, std::hash<std::string>{}(*text));
    for (int v : {static_cast<int>(platform), width, height}) h = hashCombine(h, static_cast<size_t>(v));
    for (double v : {screenRect.x(), screenRect.y(), screenRect.width(), screenRect.height()})
        h = hashCombine(h, hashDouble(v));
    return h;
}

std::string DeviceTarget::mockupInAssets() const {
    constexpr std::string_view kAssetsPrefix = "assets/";
    // Only a leading prefix is cut: "assets/mockups/macbook_pro.png" gives
    // "mockups/macbook_pro.png", while a path without it comes back unchanged.
    return mockupAsset.starts_with(kAssetsPrefix) ? mockupAsset.substr(kAssetsPrefix.size()) : mockupAsset;
}

QRectF transposedRect(const QRectF& rect) {
    // Works on edges, so the old top becomes the left and the old bottom the right. Applying it
    // twice gives the first rectangle back, apart from rounding.
    return QRectF(QPointF(rect.top(), rect.left()), QPointF(rect.bottom(), rect.right()));
}

const std::vector<DeviceTarget>& DeviceTargets::all() {
    // The local static is initialised once, even with several threads calling, and is never
    // changed afterwards, so references and pointers into it stay valid until the program ends.
    static const std::vector<DeviceTarget> targets = buildTargets();
    return targets;
}

// The match is exact and case-sensitive. The pointer belongs to the table and must not be deleted;
// an unknown id gives nullptr, which callers have to check.
const DeviceTarget* DeviceTargets::byId(std::string_view id) {
    for (const DeviceTarget& target : all()) {
        if (target.id == id) return &target;
    }
    return nullptr;
}

}  // namespace vd
