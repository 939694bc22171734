// What the Showcase model reads of an asset catalog entry. The catalog builds these records; the
// model never reads catalog files itself.
#pragma once

#include "services/showcase/scene/showcase_laptop_lid.h"
#include "services/showcase/scene/showcase_screen_geometry.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"

#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_key_light.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

enum class ShowcaseAssetKind { device, environment, backdrop, prop };
// Whether a prop stands on the floor or may hang in the air.
enum class ShowcasePropRest { floor, any };

// The box of a model in its local frame, metres.
struct ShowcaseBounds {
    glm::dvec3 min{0, 0, 0};
    glm::dvec3 max{0, 0, 0};

    glm::dvec3 center() const { return (min + max) * 0.5; }
    glm::dvec3 size() const { return max - min; }
    bool operator==(const ShowcaseBounds&) const = default;
};

// The hinge line of a foldable in its local frame; `axis` is a unit vector.
struct ShowcaseHinge {
    glm::dvec3 point{0, 0, 0};
    glm::dvec3 axis{0, 1, 0};
    std::optional<glm::dvec3> back{};          // direction of the spine's bulge
    std::optional<double> spineRadius{};       // the spine bends only above 0
    std::optional<double> spineInset{};        // travel along `back` when open flat
    std::optional<double> spineClosedBulge{};  // extent along `back` when closed

    bool operator==(const ShowcaseHinge&) const = default;
    size_t hash() const {
        size_t h = hashCombine(showcaseHashVector(point), showcaseHashVector(axis));
        h = hashCombine(h, showcaseHashOptional(back, showcaseHashVector));
        h = hashCombine(h, showcaseHashOptional(spineRadius, showcaseHashReal));
        h = hashCombine(h, showcaseHashOptional(spineInset, showcaseHashReal));
        return hashCombine(h, showcaseHashOptional(spineClosedBulge, showcaseHashReal));
    }
};

// The material a finish gives one node of a model.
struct ShowcaseSurface {
    uint32_t color = 0xFFFFFFFFu;  // ARGB, sRGB channels
    double roughness = 0.5;
    double metallic = 0;

    bool operator==(const ShowcaseSurface&) const = default;
};

// One colour choice of a model: surfaces by node name, in catalog order.
struct ShowcaseFinish {
    std::string id{};
    std::vector<std::pair<std::string, ShowcaseSurface>> surfaces{};

    bool operator==(const ShowcaseFinish&) const = default;
};

using ShowcaseLabels = std::map<std::string, std::string>;

struct ShowcaseCatalogEntry {
    std::string id{};
    ShowcaseAssetKind kind = ShowcaseAssetKind::device;
    std::optional<std::string> scene{};   // "iphone", "android", "mac", "duo", "duo_outer"
    std::vector<std::string> finishes{};  // finish ids, first is the default
    std::optional<ShowcaseScreenGeometry> screen{};
    std::optional<ShowcaseScreenGeometry> innerScreen{};
    std::optional<ShowcaseBounds> bounds{};
    std::optional<ShowcaseHinge> hinge{};
    std::optional<ShowcaseLaptopLid> lidRig{};
    std::optional<ShowcasePropFamily> family{};        // props only
    ShowcasePropRest restsOn = ShowcasePropRest::any;  // props only
    std::string label{};
    std::string format = "glb";  // "glb" or "ktx"
    std::optional<std::string> elementId{};
    std::vector<ShowcaseFinish> finishSurfaces{};  // the finishes above with their surfaces
    double intensity = 30000;
    double rotation = 0;  // radians about the vertical axis
    double backdropGain = 1;
    std::optional<ShowcaseKeyLight> keyLight{};
    std::optional<std::string> source{};
    ShowcaseLabels labels{};
    std::map<std::string, ShowcaseLabels> finishLabels{};

    bool operator==(const ShowcaseCatalogEntry&) const = default;
};

}  // namespace vd
