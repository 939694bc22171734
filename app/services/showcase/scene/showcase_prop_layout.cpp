/*
 * Scatters props around a device, stands a podium under it, and poses both for a moment in time.
 * The podium is worked out first, because the layout copies its placement and keeps the scatter
 * clear of its box. The scatter takes its numbers from one seeded generator in a fixed order, so
 * adding, removing or moving a draw changes the layouts that existing seeds give. The layout does
 * not depend on the current time; the per-frame step only adds sine motion to the stored
 * placements.
 */
#include "services/showcase/scene/showcase_prop_layout.h"

#include "services/showcase/scene/showcase_prng.h"
#include "services/showcase/scene/showcase_scene_math.h"
#include "services/showcase/timeline/showcase_hash.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

struct Box {
    glm::dvec3 min;
    glm::dvec3 max;
};

// Axis-aligned box around the posed device, found by moving the eight corners of its bounds. The
// bits of the index choose max or min per axis: corner 5 is max x, min y, max z.
Box deviceBox(const ShowcaseStage& stage, const glm::dmat4& pose) {
    const ShowcaseBounds& b = stage.bounds;
    Box box{glm::dvec3(INFINITY), glm::dvec3(-INFINITY)};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::dvec3 p = showcaseTransformPoint(
            pose, {corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z});
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// The range of a prop's longest edge as a fraction of the device's longest edge. Next to a device
// 0.2 long, a shape comes out between 0.036 and 0.068.
std::pair<double, double> sizeRange(ShowcasePropFamily family) {
    switch (family) {
        case ShowcasePropFamily::shapes:
            return {0.18, 0.34};
        case ShowcasePropFamily::rocks:
            return {0.2, 0.38};
        case ShowcasePropFamily::nature:
            return {0.25, 0.45};
        case ShowcasePropFamily::podiums:
            return {0.5, 0.8};
    }
    return {0.18, 0.34};
}

double boxDistance(const Box& box, const glm::dvec3& p) {
    // On each axis at most one difference is positive, and neither is when the point lies between
    // the faces, so a point inside the box gets distance 0.
    const glm::dvec3 outside = glm::max(glm::max(box.min - p, p - box.max), glm::dvec3(0));
    return glm::length(outside);
}

std::optional<uint32_t> singleTint(const ShowcaseProps& props) {
    return props.colour == ShowcasePropColour::single ? props.tint : std::nullopt;
}

// Sets one piece behind the device instead of scattering it: 1.95 device lengths tall, its front
// 0.06 lengths behind the back of the device or podium, whichever reaches further back. The entry
// must have bounds, which the pool filter ensures.
ShowcasePropPlacement splitBasalt(const ShowcaseCatalogEntry& entry, const ShowcaseProps& props, ShowcasePrng& prng,
                                  const Box& device, const glm::dvec3& centre, double l0,
                                  const std::optional<ShowcasePodium>& podium, const ShowcaseStage& stage) {
    const ShowcaseBounds& b = *entry.bounds;
    const glm::dvec3 size = b.size();
    const glm::dvec3 bc = b.center();
    const double scale = 1.95 * l0 / size.y;
    double y = centre.y - bc.y * scale;
    // Centring in height could sink the piece into the floor; this lifts it until its lowest point
    // rests there.
    if (stage.floorY) y = std::max(y, *stage.floorY - b.min.y * scale);
    double back = device.min.z;
    if (podium) back = std::min(back, podium->boxMin.z);
    ShowcasePropPlacement placement;
    placement.id = entry.id;
    if (!entry.finishes.empty()) {
        placement.finish =
            props.colour == ShowcasePropColour::single
                ? entry.finishes.front()
                : entry.finishes[static_cast<size_t>(prng.nextInt(static_cast<int>(entry.finishes.size())))];
    }
    placement.tint = singleTint(props);
    placement.position = {centre.x - bc.x * scale, y, back - 0.06 * l0 - b.max.z * scale};
    placement.scale = scale;
    placement.radius = glm::length(size) * scale / 2;
    return placement;
}

}  // namespace

// Covers the same fields as the defaulted equality. A new field joins the equality by itself, but
// enters the hash only if it is added here.
size_t ShowcasePropInstance::hash() const {
    size_t h = std::hash<std::string>{}(id);
    h = hashCombine(h, showcaseHashOptional(finish, [](const std::string& f) { return std::hash<std::string>{}(f); }));
    h = hashCombine(h, showcaseHashOptional(tint, [](uint32_t t) { return std::hash<uint32_t>{}(t); }));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) h = hashCombine(h, showcaseHashReal(transform[c][r]));
    }
    return h;
}

ShowcaseProps ShowcasePropPreset::applyTo(int64_t seed, std::optional<std::string> podium,
                                          std::optional<std::string> podiumFinish,
                                          std::optional<uint32_t> podiumTint) const {
    ShowcaseProps result = props;
    result.seed = seed;
    result.presetId = id;
    // An argument that is left out keeps the preset's own podium value; it does not clear it.
    if (podium) result.podium = podium;
    if (podiumFinish) result.podiumFinish = podiumFinish;
    if (podiumTint) result.podiumTint = podiumTint;
    return result;
}

const std::vector<ShowcasePropPreset>& showcasePropPresets() {
    using F = ShowcasePropFamily;
    const auto preset = [](const char* id, const char* label, std::set<F> families, std::vector<std::string> assets,
                           int64_t count, bool floating, std::optional<uint32_t> tint) {
        ShowcaseProps props;
        props.families = std::move(families);
        props.assetIds = std::move(assets);
        props.count = count;
        props.floating = floating;
        // The tint alone decides the colour mode: with one, props share it and take their first
        // finish; without one, each draws a finish.
        props.colour = tint ? ShowcasePropColour::single : ShowcasePropColour::mixed;
        props.tint = tint;
        return ShowcasePropPreset{id, label, props};
    };
    // Built once, on the first call. An empty asset list lets the families choose the pool, while
    // a filled one overrides them.
    static const std::vector<ShowcasePropPreset> presets{
        preset("pastel_shapes", "Pastel shapes", {F::shapes}, {}, 7, true, std::nullopt),
        preset("chrome_orbit", "Chrome orbit", {F::shapes}, {}, 6, true, 0xFFD9DADFu),
        preset("zen_stones", "Zen stones", {F::rocks}, {}, 6, false, std::nullopt),
        preset("split_basalt", "Split basalt", {F::rocks}, {"prop_split_basalt"}, 1, false, std::nullopt),
        preset("crystal_garden", "Crystal garden", {F::rocks},
               {"prop_crystal_cluster", "prop_crystal_shard", "prop_pebble_a", "prop_pebble_b", "prop_pebble_c"}, 8,
               false, std::nullopt),
        preset("clouds", "Clouds", {F::nature}, {"prop_cloud_a", "prop_cloud_b", "prop_cloud_c"}, 5, true,
               std::nullopt),
        preset("nature", "Nature", {F::nature, F::rocks}, {}, 7, true, std::nullopt),
    };
    return presets;
}

std::vector<ShowcaseCatalogEntry> showcasePropPool(const ShowcaseProps& props,
                                                   const std::vector<ShowcaseCatalogEntry>& entries) {
    std::vector<ShowcaseCatalogEntry> pool;
    for (const ShowcaseCatalogEntry& entry : entries) {
        if (entry.kind != ShowcaseAssetKind::prop || !entry.bounds || !entry.family) continue;
        // Named assets replace the family filter altogether. The split basalt is let in only by
        // name, so a scatter of rocks does not pick it up.
        if (!props.assetIds.empty()) {
            if (std::find(props.assetIds.begin(), props.assetIds.end(), entry.id) == props.assetIds.end()) continue;
        } else if (entry.id == "prop_split_basalt" || !props.families.contains(*entry.family)) {
            continue;
        }
        pool.push_back(entry);
    }
    // The scatter picks entries by index, so sorting by id keeps a seed's layout independent of
    // the order of the catalogue.
    std::stable_sort(pool.begin(), pool.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return pool;
}

std::optional<std::string> showcasePodiumFinishOf(const ShowcaseCatalogEntry& entry, const ShowcaseProps& props) {
    if (entry.finishes.empty()) return std::nullopt;
    // The requested finish counts only if this entry offers it; otherwise the choice falls through
    // to the first finish or a seeded draw.
    if (props.podiumFinish &&
        std::find(entry.finishes.begin(), entry.finishes.end(), *props.podiumFinish) != entry.finishes.end())
        return props.podiumFinish;
    if (props.colour == ShowcasePropColour::single) return entry.finishes.front();
    // A generator of its own, with an altered seed, keeps this draw out of the scatter's sequence,
    // so the podium's finish does not shift the props.
    ShowcasePrng prng(static_cast<int64_t>(static_cast<uint32_t>(props.seed) ^ 0x5BD1E995u));
    return entry.finishes[static_cast<size_t>(prng.nextInt(static_cast<int>(entry.finishes.size())))];
}

std::optional<ShowcasePodium> showcasePodiumFor(const std::vector<ShowcaseCatalogEntry>& pool,
                                                const ShowcaseProps& props, const glm::dmat4& pose,
                                                const ShowcaseStage& stage) {
    if (!props.podium || !stage.floorY) return std::nullopt;
    const auto found = std::find_if(pool.begin(), pool.end(), [&](const ShowcaseCatalogEntry& e) {
        return e.id == *props.podium && e.kind == ShowcaseAssetKind::prop && e.family == ShowcasePropFamily::podiums &&
               e.bounds;
    });
    if (found == pool.end()) return std::nullopt;
    const ShowcaseBounds& b = *found->bounds;
    const Box device = deviceBox(stage, pose);
    const glm::dvec3 deviceSize = device.max - device.min;
    const double largest = std::max({deviceSize.x, deviceSize.y, deviceSize.z});
    const double footprint = std::max(deviceSize.x, deviceSize.z);
    const glm::dvec3 size = b.size();
    const double podiumFootprint = std::max(size.x, size.z);
    // The negated comparison also refuses NaN, before the value is used as a divisor.
    if (!(podiumFootprint > 0)) return std::nullopt;
    // The podium's wider side becomes 1.6 times the device's: a device 0.1 wide on a model 0.5
    // wide gives a scale of 0.32.
    const double scale = 1.6 * footprint / podiumFootprint;
    const double floorY = *stage.floorY;
    const double top = floorY + size.y * scale;
    // A device that hovers at least 0.01 above the floor also hovers over the podium, by 0.12 of
    // its largest edge; a lower one stands directly on it.
    const double gap = device.min.y >= floorY + 0.01 ? 0.12 * largest : 0.0;
    const double cx = (device.min.x + device.max.x) / 2;
    const double cz = (device.min.z + device.max.z) / 2;
    ShowcasePodium podium;
    // With the podium's top at 0.05, no gap and the device's bottom at 0, the lift is 0.05. A
    // device that is already high enough gets 0 and is not lowered.
    podium.lift = std::max(0.0, top + gap - device.min.y);
    ShowcasePropPlacement& p = podium.placement;
    p.id = found->id;
    p.finish = showcasePodiumFinishOf(*found, props);
    p.tint = props.podiumTint ? props.podiumTint : singleTint(props);
    p.position = {cx, floorY - b.min.y * scale, cz};
    p.scale = scale;
    p.radius = glm::length(size) * scale / 2;
    podium.boxMin = {cx - size.x * scale / 2, floorY, cz - size.z * scale / 2};
    podium.boxMax = {cx + size.x * scale / 2, top, cz + size.z * scale / 2};
    return podium;
}

ShowcasePropLayout showcasePropLayout(const std::vector<ShowcaseCatalogEntry>& entries, int64_t durationMs,
                                      const std::optional<ShowcasePodium>& podium, const ShowcaseProps& props,
                                      const glm::dmat4& pose, const ShowcaseStage& stage) {
    ShowcasePropLayout layout;
    if (!props.scatters() && !props.podium) return layout;
    if (podium) layout.podium = podium->placement;
    const std::vector<ShowcaseCatalogEntry> pool =
        props.scatters() ? showcasePropPool(props, entries) : std::vector<ShowcaseCatalogEntry>{};
    // Leaving here still returns the podium. The shuffle and the modulo further down rely on the
    // pool not being empty.
    if (pool.empty()) return layout;

    ShowcasePrng prng(props.seed);
    const Box device = deviceBox(stage, pose);
    const glm::dvec3 centre = (device.min + device.max) * 0.5;
    const glm::dvec3 half = (device.max - device.min) * 0.5;
    // The device's longest edge is the unit for the prop sizes and most of the gaps below.
    const double l0 = 2 * std::max({half.x, half.y, half.z});

    if (props.hasSplitBasalt()) {
        layout.placements.push_back(splitBasalt(pool.front(), props, prng, device, centre, l0, podium, stage));
        return layout;
    }

    Box keepOut = device;
    // Reaching down to the floor keeps props out of the space beneath a hovering device.
    if (stage.floorY) keepOut.min.y = std::min(keepOut.min.y, *stage.floorY);
    if (podium) {
        keepOut.min = glm::min(keepOut.min, podium->boxMin);
        keepOut.max = glm::max(keepOut.max, podium->boxMax);
    }
    const glm::dvec3 screenCentre = showcaseTransformPoint(pose, stage.screen.center);
    // A w of 0 leaves the pose's translation out of the direction, and normalising removes any
    // scale.
    const glm::dvec3 screenNormal = glm::normalize(glm::dvec3(pose * glm::dvec4(stage.screen.normal, 0.0)));
    const double halfDiagonal =
        std::sqrt(stage.screen.width * stage.screen.width + stage.screen.height * stage.screen.height) / 2;
    const double coneSlope = std::tan(showcaseRadians(28));
    // Tests a prop's bounding sphere against a cone that opens from the screen at 28 degrees; a
    // sphere wholly behind the screen passes. With a half diagonal of 0.08, a centre 0.1 in front
    // must stay about 0.133 plus r from the axis.
    const auto inScreenCone = [&](const glm::dvec3& p, double r) {
        const glm::dvec3 q = p - screenCentre;
        const double a = glm::dot(q, screenNormal);
        if (a <= -r) return false;
        return glm::length(q - screenNormal * a) < halfDiagonal + std::max(a, 0.0) * coneSlope + r;
    };

    std::vector<const ShowcaseCatalogEntry*> shuffled;
    for (const ShowcaseCatalogEntry& entry : pool) shuffled.push_back(&entry);
    // Fisher-Yates shuffle from the end, swapping each entry with one at or before it. With a
    // single entry the loop does not run and nothing is drawn.
    for (size_t i = shuffled.size() - 1; i >= 1; --i)
        std::swap(shuffled[i], shuffled[static_cast<size_t>(prng.nextInt(static_cast<int>(i) + 1))]);

    const double inner = std::min(half.x, half.z);
    const double outer = std::max(half.x, half.z);
    // How far the podium reaches past the device's wider half; it widens the search ring so that
    // props still find room around a large podium.
    const double podiumClear =
        podium ? std::max(0.0, std::max(podium->boxMax.x - podium->boxMin.x, podium->boxMax.z - podium->boxMin.z) / 2 -
                                   outer)
               : 0.0;
    const double duration = static_cast<double>(durationMs);
    std::vector<std::pair<glm::dvec3, double>> placed;  // centres and radii

    for (int64_t i = 0; i < props.count; ++i) {
        // A count above the pool size goes round the shuffled list again: with 3 entries, the
        // fourth prop reuses the first.
        const ShowcaseCatalogEntry& entry = *shuffled[static_cast<size_t>(i) % shuffled.size()];
        const ShowcaseBounds& b = *entry.bounds;
        const glm::dvec3 size = b.size();
        const double largestEdge = std::max({size.x, size.y, size.z});
        if (!(largestEdge > 0)) continue;
        const auto [lo, hi] = sizeRange(*entry.family);
        ShowcasePropPlacement p;
        p.id = entry.id;
        const double s = prng.between(lo, hi);
        // On a stage without a floor, a floor prop is treated like a free one: it is tilted and
        // gets a drawn height.
        const bool onFloor = entry.restsOn == ShowcasePropRest::floor && stage.floorY.has_value();
        p.yaw = prng.between(0, kTau);
        if (!onFloor) {
            p.pitch = showcaseRadians(prng.between(-35, 35));
            p.roll = showcaseRadians(prng.between(-35, 35));
        }
        if (!entry.finishes.empty()) {
            p.finish = props.colour == ShowcasePropColour::mixed
                           ? entry.finishes[static_cast<size_t>(prng.nextInt(static_cast<int>(entry.finishes.size())))]
                           : entry.finishes.front();
        }
        p.tint = singleTint(props);
        // Props that do not float keep zero amplitudes and stay still, though their cycles and
        // phases are drawn all the same.
        const bool floats = props.floating && !onFloor;
        if (floats) p.bobAmplitude = prng.between(0.02, 0.04) * l0;
        // Whole cycles bring the motion back to its start at the end of the duration, so it can
        // loop. For 12000 ms and a drawn period of 5000, 2.4 rounds to 2; a very short duration
        // still gets 1.
        p.bobCycles = std::max<int64_t>(1, std::llround(duration / prng.between(4000, 6500)));
        p.bobPhase = prng.between(0, kTau);
        if (floats) p.swayAmplitude = showcaseRadians(prng.between(6, 14));
        p.swayCycles = std::max<int64_t>(1, std::llround(duration / prng.between(5000, 8000)));
        p.swayPhase = prng.between(0, kTau);
        p.scale = s * l0 / largestEdge;
        const double r = glm::length(size) * 0.5 * p.scale;
        p.radius = r;
        // The ring starts from the device's narrow half and ends beyond its wide one. For halves
        // of 0.005 and 0.04, l0 0.16 and r 0.02, a free prop without a podium searches from 0.0378
        // to 0.236. Spots too close to the wide sides are left to the box test.
        const double rIn = inner + r + (onFloor ? 0.12 : 0.08) * l0;
        const double span = outer + podiumClear + r + (onFloor ? 1.5 : 1.1) * l0 - rIn;
        const glm::dvec3 bc = b.center();
        // A prop that fits nowhere in 80 tries is dropped, so the layout may hold fewer than the
        // count. Failed tries use up draws too, which moves the props after it.
        for (int attempt = 0; attempt < 80; ++attempt) {
            const double theta = prng.next() * kTau;
            const double rho = rIn + prng.next() * span;
            const double x = centre.x + std::sin(theta) * rho;
            const double z = centre.z + std::cos(theta) * rho;
            double originY = 0;
            double centreY = 0;
            if (onFloor) {
                // Puts the model's lowest point on the floor, wherever its origin lies.
                originY = *stage.floorY - b.min.y * p.scale;
                centreY = originY + bc.y * p.scale;
            } else {
                // The factor runs from -0.7 to just under 0.9, so free props tend to sit slightly
                // above the device's middle. Over a floor, they are raised until the whole sphere
                // clears it by 0.01.
                centreY = centre.y + (prng.next() * 1.6 - 0.7) * half.y;
                if (stage.floorY) centreY = std::max(centreY, *stage.floorY + r + 0.01);
                originY = centreY - bc.y * p.scale;
            }
            const glm::dvec3 propCentre{x, centreY, z};
            if (stage.floorBackZ && z - r < *stage.floorBackZ) continue;
            if (boxDistance(keepOut, propCentre) < r + 0.12 * l0) continue;
            if (inScreenCone(propCentre, r)) continue;
            // Spheres must stay 0.03 device lengths apart. Only props already placed count, so
            // earlier ones have the wider choice.
            const bool clear = std::all_of(placed.begin(), placed.end(), [&](const auto& other) {
                return glm::distance(other.first, propCentre) >= other.second + r + 0.03 * l0;
            });
            if (!clear) continue;
            p.position = {x, originY, z};
            layout.placements.push_back(p);
            placed.emplace_back(propCentre, r);
            break;
        }
    }
    return layout;
}

std::vector<ShowcasePropInstance> showcasePropsAt(const ShowcasePropLayout& layout, double tMs, int64_t durationMs) {
    // A duration of zero or less holds the motion at its starting phase instead of dividing by it.
    const double w = durationMs > 0 ? tMs / static_cast<double>(durationMs) : 0.0;
    const auto instance = [&](const ShowcasePropPlacement& p) {
        const double y = p.position.y + p.bobAmplitude * std::sin(kTau * p.bobCycles * w + p.bobPhase);
        const double turn = p.yaw + p.swayAmplitude * std::sin(kTau * p.swayCycles * w + p.swayPhase);
        // Each step multiplies on the right, so a vertex is scaled first, then rolled, pitched,
        // turned about the vertical and moved last. Swaying therefore swings an already tilted
        // prop around the upright axis.
        glm::dmat4 m = glm::translate(glm::dmat4(1), glm::dvec3(p.position.x, y, p.position.z));
        m = glm::rotate(m, turn, glm::dvec3(0, 1, 0));
        m = glm::rotate(m, p.pitch, glm::dvec3(1, 0, 0));
        m = glm::rotate(m, p.roll, glm::dvec3(0, 0, 1));
        m = glm::scale(m, glm::dvec3(p.scale));
        return ShowcasePropInstance{p.id, p.finish, p.tint, m};
    };
    std::vector<ShowcasePropInstance> instances;
    instances.reserve(layout.placements.size() + 1);
    if (layout.podium) instances.push_back(instance(*layout.podium));
    for (const ShowcasePropPlacement& p : layout.placements) instances.push_back(instance(p));
    return instances;
}

}  // namespace vd
