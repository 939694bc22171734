#include "ui/showcase/backdrop/showcase_backdrop_edits.h"

#include "services/showcase/editing/showcase_timeline_edits.h"

#include <numbers>

namespace vd {

ShowcaseTimeline showcaseWithBackdropImage(const ShowcaseTimeline& timeline, const std::string& path) {
    ShowcaseSettingsChange change;
    change.backdropImage = path;
    return showcaseWithSettings(timeline, timeline.settings.copyWith(change));
}

ShowcaseTimeline showcaseWithBackdropFill(const ShowcaseTimeline& timeline, const FillStyle& fill, int64_t atMs,
                                          std::optional<bool> unkeyed) {
    ShowcaseSettingsChange change;
    change.clearBackdropImage = true;
    if (const GradientFill* gradient = fill.gradient()) {
        change.backdropGradient = *gradient;
        return showcaseWithSettings(timeline, timeline.settings.copyWith(change));
    }
    const uint32_t colour = fill.solid()->color;
    const bool keyless = unkeyed.value_or(timeline.backdrop.empty());
    ShowcaseTimeline next =
        keyless ? showcaseWithKeyframe(timeline, ShowcaseTrackId::backdrop,
                                       ShowcaseAnyKeyframe{0, ShowcaseBackdropKey{colour}, ShowcaseEasing::ease()})
                : showcaseWriteTrackValue(timeline, ShowcaseTrackId::backdrop, atMs, ShowcaseBackdropKey{colour});
    change.clearBackdropGradient = true;
    return showcaseWithSettings(next, next.settings.copyWith(change));
}

ShowcaseTimeline showcaseWithWallpaper(const ShowcaseTimeline& timeline, const std::optional<FillStyle>& fill,
                                       const std::optional<std::string>& image) {
    ShowcaseSettingsChange change;
    if (image) {
        change.wallpaperImage = *image;
    } else if (fill) {
        change.wallpaperFill = *fill;
        change.clearWallpaperImage = true;
    } else {
        change.clearWallpaperFill = true;
        change.clearWallpaperImage = true;
    }
    return showcaseWithSettings(timeline, timeline.settings.copyWith(change));
}

GradientFill showcaseDefaultWallpaperPreview() {
    GradientFill gradient;
    gradient.type = GradientType::linear;
    gradient.stops = {GradientStop{0xFF2A3040u, 0.0}, GradientStop{0xFF151821u, 1.0}};
    gradient.angle = std::numbers::pi / 2;
    gradient.center = QPointF(0.5, 0.5);
    gradient.radius = 0.5;
    return gradient;
}

std::optional<FillStyle> showcaseCurrentBackdropFill(const ShowcaseTimeline& timeline, double atMs) {
    if (timeline.settings.backdropImage) return std::nullopt;
    if (timeline.settings.backdropGradient) return FillStyle(*timeline.settings.backdropGradient);
    return FillStyle(SolidFill{ShowcaseBackdropKey::sample(timeline.backdrop, atMs).color});
}

}  // namespace vd
