// The renderer's own arithmetic, kept free of the GPU so it can be checked without a display:
// camera exposure and up vector, unprojection, texture sizes, colours in linear light, the icon
// rectangle on the laptop deck, and how lights and the backdrop tint are derived.
#pragma once

#include "services/showcase/camera/showcase_camera.h"
#include "services/showcase/renderer/showcase_icon_slots.h"
#include "services/showcase/scene/showcase_shot.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace vd {

inline constexpr double kShowcaseNearM = 0.01;
inline constexpr double kShowcaseFarM = 50.0;
inline constexpr double kShowcaseIso = 100.0;

// fStop² ÷ 2^14 seconds: the exposure value at ISO 100 is 14 for every aperture.
double showcaseShutterSeconds(double fStop);
// A grade's exposure in EV brightens by raising the sensitivity, leaving aperture and shutter.
double showcaseIsoFor(double exposureEv);
// (0, 1, 0) turned about the viewing direction by the camera's roll (right-hand rule).
glm::dvec3 showcaseUpFor(const ShowcaseCamera& camera);
// The world point under window pixel (x, y) from the top-left at depth z (0..1), matrix being
// projection × view.
glm::dvec3 showcaseUnproject(const glm::dmat4& matrix, double x, double y, double z, double height, double width);

// floor(log2(max(width, height))) + 1.
int showcaseMipLevels(int width, int height);
// The transparent border's share of the bordered icon's width.
double showcaseIconPad(int iconWidth);

// One sRGB channel (0..1) in linear light, IEC 61966-2-1.
double showcaseSrgbToLinear(double channel);
// The red, green and blue of an ARGB colour in linear light.
glm::dvec3 showcaseLinearRgb(uint32_t argb);
// The cyclorama's colour factor: linear colour divided by the backdrop gain, capped at 1.
glm::dvec4 showcaseBackdropTint(uint32_t argb, double gain);

// The icon's rectangle as (left, top, width, height) in fractions of the screen: the slot's
// rectangle scaled about its centre and moved by the offset in slot sizes. Empty (all zero)
// without slots or without the rectangle of the icon's slot.
glm::dvec4 showcaseIconRect(const std::optional<ShowcaseIconSlots>& iconSlots, const ShowcaseIconState& icon);
// The slot rectangle of the icon's slot, or none.
std::optional<ShowcaseSlotRect> showcaseSlotRectOf(const ShowcaseIconSlots& iconSlots, ShowcaseIconSlot slot);

// The sun's angular radius in degrees for a key light's softness.
double showcaseSunRadius(double softness);
// A spot light's (inner, outer) cone in radians for a cone angle in degrees.
std::pair<double, double> showcaseSpotCone(double coneDeg);

// Puts next in place with set, then disposes old unless it is next itself; returns next. The new
// object is in use before the old one goes, so the renderer never sees a destroyed one.
template <typename T, typename Set, typename Dispose>
T* showcaseSwapOwned(T* old, T* next, Set set, Dispose dispose) {
    set(next);
    if (old && old != next) dispose(old);
    return next;
}

}  // namespace vd
