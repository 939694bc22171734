/*
 * Builds the first timeline of a Showcase and derives its backdrop colour from pixels. The starter
 * gets its settings and a single backdrop key first and the template last, because applying a
 * template keeps the backdrop keys that fit and so carries the seed key at 0 through.
 */
#include "services/showcase/library/showcase_starter.h"

#include "framework/values/argb.h"
#include "services/showcase/library/showcase_template.h"

#include <algorithm>
#include <map>
#include <numbers>
#include <vector>

namespace vd {

ShowcaseTimeline showcaseStarterTimeline(uint32_t seedColour, const std::string& deviceId,
                                         const ShowcasePoseKey& restPose, double deviceScale) {
    ShowcaseTimeline starter;
    starter.settings = ShowcaseSettings{}.copyWith(
        {.aspect = ShowcaseAspect::landscape16x9, .deviceId = deviceId, .blurMode = ShowcaseBlurMode::region});
    // Must equal the colour of the key below: showcaseBackdropIsSeed compares the two to tell an
    // untouched backdrop from an edited one.
    starter.settings.seedBackdrop = seedColour;
    starter.backdrop = {{0, {seedColour}, ShowcaseEasing::ease()}};
    const ShowcaseTemplate* templ =
        showcaseTemplateById(deviceId == "macbook_pro" ? "macbook_desk_orbit" : "dock_push_in");
    // The template pointer is used without a test, so both ids above must stay in the template
    // library.
    return showcaseApplyTemplate(starter, *templ, restPose, deviceScale);
}

ShowcasePoseKey showcaseRestPose(const ShowcaseCatalogEntry* entry, std::optional<double> floorY) {
    if (entry == nullptr || entry->scene != "mac" || !floorY || !entry->bounds) return {};
    ShowcasePoseKey pose;
    // Lifts or lowers the model by the gap between its lowest point and the floor: a minimum of
    // -0.1 over a floor at 0 gives y = 0.1.
    pose.y = *floorY - entry->bounds->min.y;
    return pose;
}

uint32_t showcaseBackdropFromIcon(std::span<const uint8_t> rgba) {
    struct Bucket {
        double weight = 0;
        uint64_t r = 0, g = 0, b = 0, count = 0;
        size_t firstSeen = 0;
    };
    std::map<int, Bucket> buckets;
    size_t order = 0;
    // Steps by whole pixels; leftover bytes at the end that do not make up four are ignored.
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2], a = rgba[i + 3];
        const int hi = std::max({r, g, b});
        const int lo = std::min({r, g, b});
        // Skips pixels that are rather transparent, very dark or nearly grey. (200, 180, 170) has
        // a spread of only 30 and does not count.
        if (a < 200 || hi < 40 || hi - lo < 40) continue;
        // Groups similar colours by 16 levels per channel: (255, 42, 31) gives 15 × 256 + 2 × 16 +
        // 1 = 3873.
        const int key = (r / 16) * 256 + (g / 16) * 16 + b / 16;
        auto [it, inserted] = buckets.try_emplace(key);
        if (inserted) it->second.firstSeen = order++;
        Bucket& bucket = it->second;
        // Weighs by spread and not by number alone: 10 pixels with a spread of 255 weigh 10 and
        // beat 30 pixels with a spread of 51, which weigh 6.
        bucket.weight += (hi - lo) / 255.0;
        bucket.r += r;
        bucket.g += g;
        bucket.b += b;
        ++bucket.count;
    }
    if (buckets.empty()) return 0xFFE8E4DCu;
    const Bucket* best = nullptr;
    for (const auto& [key, bucket] : buckets) {
        // On equal weight the group met first in the picture wins, not the one with the lower map
        // key.
        if (best == nullptr || bucket.weight > best->weight ||
            (bucket.weight == best->weight && bucket.firstSeen < best->firstSeen))
            best = &bucket;
    }
    return 0xFF000000u | static_cast<uint32_t>(best->r / best->count) << 16 |
           static_cast<uint32_t>(best->g / best->count) << 8 | static_cast<uint32_t>(best->b / best->count);
}

bool showcaseBackdropIsSeed(const ShowcaseTimeline& timeline) {
    const ShowcaseSettings& s = timeline.settings;
    return s.seedBackdrop && !s.backdropGradient && !s.backdropImage &&
           s.backdropMode == ShowcaseBackdropMode::studio && timeline.backdrop.size() == 1 &&
           timeline.backdrop[0].tMs == 0 && timeline.backdrop[0].value.color == *s.seedBackdrop;
}

std::optional<GradientFill> showcaseBackdropFromScreen(std::span<const uint8_t> rgba) {
    const uint32_t colour = showcaseBackdropFromIcon(rgba);
    // The fallback colour doubles as the sign for "no colour found", so both literals must stay
    // the same. A colourful picture cannot yield it, since channels within that colour's group
    // differ by at most 31 and such pixels are skipped.
    if (colour == 0xFFE8E4DCu) return std::nullopt;
    return GradientFill{GradientType::linear,
                        {{colour, 0.0}, {lerpArgb(colour, 0xFF000000u, 0.45), 1.0}},
                        std::numbers::pi / 4,
                        QPointF(0.5, 0.5),
                        0.5};
}

}  // namespace vd
