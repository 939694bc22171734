/*
 * Builds the inspector's video card, with rows for length, frame rate and aspect, and turns
 * seconds into the milliseconds the settings hold. The length row writes to the timeline handed to
 * it during a scrub and settles the result when the scrub ends. The other two rows send a change
 * through the edit road on each choice, made from the timeline held when the card was built. That
 * snapshot is shared and const, so their callbacks can still use it after the function has
 * returned.
 */
#include "core/l10n/localized.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/timeline/showcase_aspect.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/showcase/video_length/showcase_length_edit.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/property/tessaryn_dropdown.h"

#include <array>
#include <cmath>

namespace vd {

namespace {

constexpr std::array<ShowcaseAspect, 4> kAspects = {ShowcaseAspect::portrait9x16, ShowcaseAspect::portrait4x5,
                                                    ShowcaseAspect::square, ShowcaseAspect::landscape16x9};

// A string_view need not end in a null character, so the length is passed along. The result is
// both label and value of a dropdown option, so showcaseAspectFromLabel has to be able to read it
// back.
QString aspectText(ShowcaseAspect aspect) {
    const std::string_view label = showcaseAspectLabel(aspect);
    return QString::fromUtf8(label.data(), static_cast<int>(label.size()));
}

}  // namespace

// Rounds before the cast, which alone would cut off the fraction: 1.2346 s is 1234.6 ms and
// becomes 1235, not 1234.
ShowcaseTimeline showcaseWithDurationSeconds(const ShowcaseTimeline& showcase, double seconds) {
    return showcaseWithLength(showcase, static_cast<int64_t>(std::round(seconds * 1000.0)));
}

ShowcaseTabbedCard showcaseVideoCard(const ShowcaseInspectorBuild& build) {
    const std::shared_ptr<const ShowcaseTimeline> showcase = build.held();
    const ShowcaseSettings& settings = showcase->settings;
    ProviderContainer& providers = build.providers();
    std::vector<QWidget*> rows;

    ShowcaseScrubRow duration;
    duration.label = localized("Duration");
    duration.value = static_cast<double>(settings.durationMs) / 1000.0;
    duration.write = [](const ShowcaseTimeline& current, double v) { return showcaseWithDurationSeconds(current, v); };
    duration.commitLabel = "Video length";
    duration.min = 1.0;
    duration.max = 30.0;
    duration.step = 0.5;
    duration.decimals = 1;
    duration.unit = QStringLiteral("s");
    duration.objectName = QStringLiteral("showcase-video-duration");
    {
        // Held weakly, so this callback does not keep the road alive and does nothing once it has
        // gone. The scrubbed timeline is read before release(), whose result is passed on as the
        // starting one.
        const std::weak_ptr<ShowcaseInspectorEditRoad> weak = build.roadHandle();
        duration.end = [weak] {
            const auto road = weak.lock();
            if (!road) return;
            // Keys past a shorter end go only after the question; one step "Video length".
            const std::optional<ShowcaseTimeline> final = road->current();
            const std::optional<ShowcaseTimeline> start = road->release();
            endShowcaseLengthEdit(road->contextWidget(), road->providers(), start, final);
        };
    }
    rows.push_back(build.scrub(duration));

    const auto road = build.roadHandle();
    // Segment 0 is 30 and segment 1 is 60; a stored rate other than 60 is shown as 30.
    rows.push_back(makePropertySegmented(
        providers, localized("Frame rate"), {QStringLiteral("30"), QStringLiteral("60")}, settings.fps == 60 ? 1 : 0,
        [road, showcase](int index) {
            ShowcaseSettingsChange change;
            change.fps = index == 1 ? 60 : 30;
            road->change(showcaseWithSettings(*showcase, showcase->settings.copyWith(change)), "Frame rate");
        }));

    std::vector<TessarynDropdownOption> options;
    for (ShowcaseAspect aspect : kAspects) {
        TessarynDropdownOption option;
        option.value = aspectText(aspect);
        option.label = aspectText(aspect);
        option.aspectGlyph = showcaseAspectRatio(aspect);
        options.push_back(option);
    }
    auto* aspect =
        new TessarynDropdown(providers, aspectText(settings.aspect), options, [road, showcase](const QString& value) {
            // Text that names no aspect leaves the Showcase as it is.
            const auto chosen = showcaseAspectFromLabel(value.toStdString());
            if (!chosen) return;
            ShowcaseSettingsChange change;
            change.aspect = *chosen;
            road->change(showcaseWithSettings(*showcase, showcase->settings.copyWith(change)), "Aspect");
        });
    aspect->setObjectName(QStringLiteral("showcase-video-aspect"));
    rows.push_back(new PropertyRow(providers, localized("Aspect"), aspect));
    return build.card(localized("Video"), inspector_glyphs::filmStrip, rows, ShowcaseInspectorCard::video);
}

}  // namespace vd
