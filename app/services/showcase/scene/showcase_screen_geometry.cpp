/*
 * Reads a screen rectangle from JSON and maps positions on it to points in space. Reading
 * normalises both directions, and the mapping relies on up having unit length.
 */
#include "services/showcase/scene/showcase_screen_geometry.h"

#include "services/showcase/timeline/showcase_json_read.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace vd {

glm::dvec3 ShowcaseScreenGeometry::right() const {
    // An up of +Y and a normal of +Z give +X, which is right for someone facing the screen.
    return glm::normalize(glm::cross(up, normal));
}

glm::dvec3 ShowcaseScreenGeometry::at(double u, double v) const {
    // v runs downwards: (0, 0) is the top left corner and (0.5, 0.5) the centre.
    return center + right() * ((u - 0.5) * width) + up * ((0.5 - v) * height);
}

std::optional<ShowcaseScreenGeometry> ShowcaseScreenGeometry::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    const std::optional<double> width = real(member(value, "width"));
    const std::optional<double> height = real(member(value, "height"));
    const std::optional<glm::dvec3> center = vector(member(value, "center"));
    const std::optional<glm::dvec3> normal = vector(member(value, "normal"));
    const std::optional<glm::dvec3> up = vector(member(value, "up"));
    // One unreadable field rejects the whole screen; no default is filled in.
    if (!width || !height || !center || !normal || !up || *width <= 0 || *height <= 0) return std::nullopt;
    // A zero direction cannot be normalised; such a screen has no orientation.
    if (glm::dot(*normal, *normal) < 1e-24 || glm::dot(*up, *up) < 1e-24) return std::nullopt;
    return ShowcaseScreenGeometry{*width, *height, *center, glm::normalize(*normal), glm::normalize(*up)};
}

}  // namespace vd
