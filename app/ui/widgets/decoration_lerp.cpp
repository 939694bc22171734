/*
 * Computes the frames between two colours or two box decorations. At the ends the inputs come back
 * untouched; in between, each part of a decoration is mixed on its own. A part present on one side
 * only is paired with a transparent copy of itself, so it fades in place. Shadows are not
 * interpolated in shape but gathered from both sides into one list with scaled alphas.
 */
#include "ui/widgets/decoration_lerp.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vd {

namespace {

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

uint32_t scaledAlpha(uint32_t argb, double factor) {
    const double alpha = std::clamp(factor, 0.0, 1.0) * double(argb >> 24);
    return (uint32_t(std::lround(alpha)) << 24) | (argb & 0x00FFFFFFu);
}

// A missing colour fades as the other colour at alpha 0.
uint32_t orClear(const std::optional<uint32_t>& colour, const std::optional<uint32_t>& other) {
    if (colour) return *colour;
    // Keeping the other side's RGB holds the hue: nothing to 0xFF336699 at t 0.5 gives 0x80336699.
    return other ? (*other & 0x00FFFFFFu) : 0u;
}

std::optional<uint32_t> lerpOptional(const std::optional<uint32_t>& a, const std::optional<uint32_t>& b, double t) {
    if (!a && !b) return std::nullopt;
    return lerpArgb(orClear(a, b), orClear(b, a), t);
}

// Takes the gradient by value, so the caller's colours stay unchanged; geometry and stops are
// kept.
LinearGradientStyle cleared(LinearGradientStyle gradient) {
    for (uint32_t& c : gradient.colors) c &= 0x00FFFFFFu;
    return gradient;
}

std::optional<LinearGradientStyle> lerpGradient(const std::optional<LinearGradientStyle>& a,
                                                const std::optional<LinearGradientStyle>& b, double t) {
    if (!a && !b) return std::nullopt;
    // At least one side exists after the check above, so the dereference in either fallback has a
    // value.
    const LinearGradientStyle from = a ? *a : cleared(*b);
    const LinearGradientStyle to = b ? *b : cleared(*a);
    const std::vector<double> fromStops = from.effectiveStops();
    const std::vector<double> toStops = to.effectiveStops();
    // Gradients of different shapes cannot be mixed stop by stop: switch halfway.
    if (from.colors.size() != to.colors.size() || fromStops.size() != toStops.size()) return t < 0.5 ? from : to;
    LinearGradientStyle out;
    out.begin = QPointF(mix(from.begin.x(), to.begin.x(), t), mix(from.begin.y(), to.begin.y(), t));
    out.end = QPointF(mix(from.end.x(), to.end.x(), t), mix(from.end.y(), to.end.y(), t));
    for (std::size_t i = 0; i < from.colors.size(); ++i)
        out.colors.push_back(lerpArgb(from.colors[i], to.colors[i], t));
    for (std::size_t i = 0; i < fromStops.size(); ++i) out.stops.push_back(mix(fromStops[i], toStops[i], t));
    return out;
}

bool sameShape(const BoxShadow& a, const BoxShadow& b) {
    // Alpha is left out on purpose, because addShadow adds it up.
    return a.offset == b.offset && a.blurRadius == b.blurRadius && a.spreadRadius == b.spreadRadius &&
           (a.color & 0x00FFFFFFu) == (b.color & 0x00FFFFFFu);
}

void addShadow(std::vector<BoxShadow>& shadows, BoxShadow shadow) {
    if ((shadow.color >> 24) == 0) return;
    for (BoxShadow& existing : shadows)
        if (sameShape(existing, shadow)) {
            // The sum is capped at 255 so it cannot spill past the alpha byte. A shadow of alpha
            // 64 on both sides at t 0.25 contributes 48 and 16, so it stays at 64 throughout the
            // fade instead of being drawn twice.
            const uint32_t alpha = std::min(255u, (existing.color >> 24) + (shadow.color >> 24));
            existing.color = (alpha << 24) | (existing.color & 0x00FFFFFFu);
            return;
        }
    shadows.push_back(shadow);
}

}  // namespace

uint32_t lerpArgb(uint32_t a, uint32_t b, double t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    const double aa = double(a >> 24) / 255.0;
    const double ba = double(b >> 24) / 255.0;
    const double alpha = mix(aa, ba, t);
    // Two fully transparent colours stop here, before alpha is used as a divisor.
    if (alpha <= 0) return 0u;
    uint32_t out = uint32_t(std::lround(alpha * 255.0)) << 24;
    for (int shift : {16, 8, 0}) {
        const double ca = double((a >> shift) & 0xFFu) * aa;
        const double cb = double((b >> shift) & 0xFFu) * ba;
        // Dividing by the mixed alpha turns the premultiplied channel back into a plain one. From
        // 0xFFFF0000 to 0x000000FF at t 0.5, red is 127.5 / 0.5 = 255 and blue 0, giving
        // 0x80FF0000 with no blue tint.
        const double channel = std::clamp(mix(ca, cb, t) / alpha, 0.0, 255.0);
        out |= uint32_t(std::lround(channel)) << shift;
    }
    return out;
}

BoxDecoration lerpBoxDecoration(const BoxDecoration& a, const BoxDecoration& b, double t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    BoxDecoration out;
    out.color = lerpOptional(a.color, b.color, t);
    out.borderColor = lerpOptional(a.borderColor, b.borderColor, t);
    out.borderRadius = mix(a.borderRadius, b.borderRadius, t);
    out.gradient = lerpGradient(a.gradient, b.gradient, t);
    // The shadows of a go in first, so they come before those only b has and are painted beneath
    // them.
    for (const BoxShadow& shadow : a.shadows)
        addShadow(out.shadows,
                  {scaledAlpha(shadow.color, 1 - t), shadow.offset, shadow.blurRadius, shadow.spreadRadius});
    for (const BoxShadow& shadow : b.shadows)
        addShadow(out.shadows, {scaledAlpha(shadow.color, t), shadow.offset, shadow.blurRadius, shadow.spreadRadius});
    return out;
}

}  // namespace vd
