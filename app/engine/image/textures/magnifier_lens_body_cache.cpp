/*
 * Turns a lens into a small quantised size and rounding level, makes a text key of them and looks
 * that key up in a list ordered by use. A miss paints the outline in white on transparent pixels
 * and may push out the body used longest ago.
 */
#include "engine/image/textures/magnifier_lens_body_cache.h"

#include "framework/canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// The one key shared by all lenses without a usable size.
constexpr const char* kDegenerate = "degenerate";

const char* shapeName(ShapeType shape) {
    switch (shape) {
        case ShapeType::rectangle:
            return "rectangle";
        case ShapeType::ellipse:
            return "ellipse";
        case ShapeType::star:
            return "star";
    }
    return "rectangle";
}

QPainterPath fallbackOutline(const QRectF& rect, ShapeType shape, double cornerRadius) {
    QPainterPath path;
    if (shape == ShapeType::rectangle)
        path.addRoundedRect(rect, cornerRadius, cornerRadius);
    else
        path.addEllipse(rect);
    return path;
}

// A rectangle spec of 512 by 256 at level 51 gives "rectangle|512x256|r51", so whatever changes
// the picture has to be part of the key.
std::string keyOf(ShapeType shape, const MagnifierLensBodyCache::BodySpec& spec) {
    return std::string(shapeName(shape)) + "|" + std::to_string(spec.size.width()) + "x" +
           std::to_string(spec.size.height()) + "|r" + std::to_string(spec.level);
}

}  // namespace

MagnifierLensBodyCache& MagnifierLensBodyCache::instance() {
    static MagnifierLensBodyCache cache;
    return cache;
}

void MagnifierLensBodyCache::setLensOutline(LensOutline outline) {
    _outline = std::move(outline);
}

std::optional<MagnifierLensBodyCache::BodySpec> MagnifierLensBodyCache::bodySpecFor(const QRectF& lens,
                                                                                     ShapeType shape,
                                                                                     double cornerRadius) {
    const double longest = std::max(lens.width(), lens.height());
    // Written as a negation so that a longest side that is not a number is turned away as well.
    if (!(longest > 0)) return std::nullopt;
    const auto side = [longest](double length) {
        // The longer side always becomes 512. A 300 by 150 lens gives 512 by 256, while 1000 by 10
        // would give 5 and is raised to 16.
        return static_cast<int>(std::clamp<double>(std::lround(length / longest * kMaxSide), kMinSide, kMaxSide));
    };
    const double shortest = std::min(lens.width(), lens.height());
    // The radius is kept as a share of the shorter side, which makes it independent of the lens's
    // size: 30 on 150 is 0.2, stored as level 51. Other shapes get level 0 and so share a body
    // whatever radius is passed.
    const double rounding =
        shape == ShapeType::rectangle && shortest > 0 ? std::clamp(cornerRadius / shortest, 0.0, 1.0) : 0.0;
    return BodySpec{QSize(side(lens.width()), side(lens.height())), static_cast<int>(std::lround(rounding * 256))};
}

std::shared_ptr<const QImage> MagnifierLensBodyCache::build(QSize size, ShapeType shape, int level) const {
    QImage body(size, QImage::Format_RGBA8888_Premultiplied);
    body.fill(Qt::transparent);
    const QRectF rect(0, 0, size.width(), size.height());
    // Turns the level back into pixels of this body: level 51 on a shorter side of 256 is a radius
    // of 51.
    const double radius = level / 256.0 * std::min(size.width(), size.height());
    const QPainterPath outline = _outline ? _outline(rect, shape, radius) : fallbackOutline(rect, shape, radius);
    Canvas canvas(body);
    canvas.drawPath(outline, Paint::fill(0xFFFFFFFFu));
    return std::make_shared<const QImage>(std::move(body));
}

std::shared_ptr<const QImage> MagnifierLensBodyCache::obtain(const QRectF& lens, ShapeType shape,
                                                              double cornerRadius) {
    const std::optional<BodySpec> spec = bodySpecFor(lens, shape, cornerRadius);
    const std::string key = spec ? keyOf(shape, *spec) : kDegenerate;
    const auto found = std::find_if(_bodies.begin(), _bodies.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != _bodies.end()) {
        // Moves the hit to the newest end without copying it; eviction takes from the front.
        _bodies.splice(_bodies.end(), _bodies, found);
        return _bodies.back().second;
    }
    _bodies.emplace_back(key, spec ? build(spec->size, shape, spec->level) : build(QSize(kMinSide, kMinSide), shape, 0));
    while (_bodies.size() > kCapacity) _bodies.pop_front();
    return _bodies.back().second;
}

void MagnifierLensBodyCache::clear() {
    _bodies.clear();
}

}  // namespace vd
