/*
 * Places a puppet's pins in a layer rectangle and condenses their rest layout into a short text
 * key. Pin points are fractions of the rectangle and arm lengths come from its size, so the
 * anchors follow the rectangle while the signature does not depend on it. Dragging a pin or
 * changing an existing angle also leaves the signature alone.
 */
#include "engine/puppet/puppet_anchors.h"

#include "layers/base/puppet_spec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vd {
namespace {

QPointF laidOver(QPointF p, const QRectF& rect) {
    return QPointF(rect.left() + p.x() * rect.width(), rect.top() + p.y() * rect.height());
}

std::uint64_t low32(double value) {
    const double rounded = std::round(value * 100000);
    // Pins are finite (their reader refuses others); a value beyond int64 keeps its low bits at 0.
    if (!(std::abs(rounded) < 9.2e18)) return 0;
    // Going through the signed type makes negatives wrap: -0.00001 rounds to -1 and gives
    // 0xFFFFFFFF.
    return std::uint64_t(std::int64_t(rounded)) & 0xFFFFFFFFull;
}

}  // namespace

std::vector<PuppetPinAnchor> puppetPinAnchors(const PuppetSpec& spec, const QRectF& rect) {
    // A 400 by 200 rectangle gives arms of 9; 100 by 50 would give 2.25 and is raised to 6.
    const double arm = std::max(std::min(rect.width(), rect.height()) * 0.045, 6.0);
    std::vector<PuppetPinAnchor> anchors;
    anchors.reserve(spec.pins.size());
    for (const PuppetPin& pin : spec.pins) {
        PuppetPinAnchor anchor{laidOver(pin.rest, rect), laidOver(pin.position, rect), {}, {}};
        if (pin.rotation) {
            const QPointF turned(arm * std::cos(*pin.rotation), arm * std::sin(*pin.rotation));
            anchor.restArms = {anchor.rest + QPointF(arm, 0), anchor.rest - QPointF(arm, 0)};
            anchor.targetArms = {anchor.target + turned, anchor.target - turned};
        }
        anchors.push_back(std::move(anchor));
    }
    return anchors;
}

std::vector<QPointF> puppetAnchorRestPoints(const PuppetSpec& spec, const QRectF& rect) {
    std::vector<QPointF> points;
    for (const PuppetPinAnchor& anchor : puppetPinAnchors(spec, rect)) {
        points.push_back(anchor.rest);
        points.insert(points.end(), anchor.restArms.begin(), anchor.restArms.end());
    }
    return points;
}

std::string puppetAnchorSignature(const PuppetSpec& spec) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 14695981039346656037ull;
    for (const PuppetPin& pin : spec.pins)
        for (const std::uint64_t v : {low32(pin.rest.x()), low32(pin.rest.y()), std::uint64_t(pin.rotation ? 1 : 0)})
            h = (h ^ v) * kPrime;
    const auto value = std::int64_t(h);
    // Negating as unsigned also works for the lowest int64, whose magnitude does not fit the
    // signed type.
    const std::uint64_t magnitude = value < 0 ? 0 - h : h;
    char hex[24];
    std::snprintf(hex, sizeof hex, "%s%llx", value < 0 ? "-" : "", static_cast<unsigned long long>(magnitude));
    return std::to_string(spec.pins.size()) + "|" + hex;
}

}  // namespace vd
