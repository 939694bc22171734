/*
 * Stateless conversions from the document's camera, light, colour and icon values to the numbers
 * the renderer needs. Each result depends on the arguments and constants alone, so calls can come
 * in any order.
 */
#include "services/showcase/renderer/showcase_render_math.h"

#include "core/graphics/srgb_transfer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace vd {

// At f/4 this gives 16 / 16384 = 1/1024 s, at f/16 it gives 1/64 s.
double showcaseShutterSeconds(double fStop) {
    return fStop * fStop / 16384.0;
}

double showcaseIsoFor(double exposureEv) {
    // Each EV doubles the sensitivity: +1 gives ISO 200, -1 gives ISO 50.
    return kShowcaseIso * std::exp2(exposureEv);
}

glm::dvec3 showcaseUpFor(const ShowcaseCamera& camera) {
    const glm::dvec3 up{0, 1, 0};
    if (camera.roll == 0) return up;
    const glm::dvec3 forward = camera.target - camera.position;
    // With target and position together there is no axis to turn about, and normalising would
    // divide by zero.
    if (glm::length(forward) < 1e-12) return up;
    const glm::dmat4 turn = glm::rotate(glm::dmat4(1.0), camera.roll, glm::normalize(forward));
    return glm::dvec3(turn * glm::dvec4(up, 0.0));
}

// Height comes before width in the parameters, and neither may be zero. Window y grows downwards
// while clip y grows upwards, hence the flipped sign.
glm::dvec3 showcaseUnproject(const glm::dmat4& matrix, double x, double y, double z, double height, double width) {
    const glm::dvec4 ndc{x / width * 2 - 1, 1 - y / height * 2, z * 2 - 1, 1};
    const glm::dvec4 world = glm::inverse(matrix) * ndc;
    return glm::dvec3(world) / world.w;
}

int showcaseMipLevels(int width, int height) {
    const int edge = std::max({width, height, 1});
    // An edge of 1024 stays above zero up to a shift of 10, giving 11 levels; a size of zero
    // counts as one pixel and gives 1.
    int levels = 1;
    while ((edge >> levels) > 0) ++levels;
    return levels;
}

double showcaseIconPad(int iconWidth) {
    // Eight pixels on each side: an icon 112 wide becomes 128, so the share is 8 / 128 = 0.0625.
    return 8.0 / (iconWidth + 16.0);
}

double showcaseSrgbToLinear(double c) {
    return srgbToLinear(c);
}

glm::dvec3 showcaseLinearRgb(uint32_t argb) {
    auto channel = [argb](int shift) { return showcaseSrgbToLinear(((argb >> shift) & 0xFFu) / 255.0); };
    return {channel(16), channel(8), channel(0)};
}

glm::dvec4 showcaseBackdropTint(uint32_t argb, double gain) {
    const glm::dvec3 c = showcaseLinearRgb(argb) / gain;
    return {std::min(c.r, 1.0), std::min(c.g, 1.0), std::min(c.b, 1.0), 1.0};
}

std::optional<ShowcaseSlotRect> showcaseSlotRectOf(const ShowcaseIconSlots& iconSlots, ShowcaseIconSlot slot) {
    return slot == ShowcaseIconSlot::dock ? iconSlots.dock : iconSlots.grid;
}

glm::dvec4 showcaseIconRect(const std::optional<ShowcaseIconSlots>& iconSlots, const ShowcaseIconState& icon) {
    ShowcaseSlotRect slot;
    if (iconSlots)
        if (std::optional<ShowcaseSlotRect> rect = showcaseSlotRectOf(*iconSlots, icon.slot)) slot = *rect;
    const double cx = (slot.left + slot.right) / 2 + icon.offset.x * slot.width();
    const double cy = (slot.top + slot.bottom) / 2 + icon.offset.y * slot.height();
    const double w = slot.width() * icon.scale;
    const double h = slot.height() * icon.scale;
    // Written as negations so that NaN also ends in the empty rectangle.
    if (!(w > 0) || !(h > 0)) return {0, 0, 0, 0};
    return {cx - w / 2, cy - h / 2, w, h};
}

double showcaseSunRadius(double softness) {
    return std::clamp(softness, 0.25, 20.0);
}

std::pair<double, double> showcaseSpotCone(double coneDeg) {
    const double outer = coneDeg * M_PI / 180.0;
    // The inner cone is 60% of the outer: 30 degrees gives about (0.314, 0.524).
    return {0.6 * outer, outer};
}

}  // namespace vd
