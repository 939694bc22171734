// Camera-move templates: ready-made motion-only timelines applied to a Showcase in one step,
// replacing its motion or added after its end, keeping everything that makes it the user's own.
#pragma once

#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseTemplate {
    std::string id{};
    std::string name{};                     // English display label
    bool foldable = false;                  // needs a foldable device
    std::optional<std::string> deviceId{};  // only for that device
    ShowcaseTimeline timeline{};            // motion only

    bool supportsDevice(const std::string& device, bool foldableDevice) const;
    // Any orbit key anchored at the device's screen.
    bool focusesScreen() const;

    // {"id", "name", "foldable" (when true), "deviceId" (when set), "timeline"}.
    Json toJson() const;
};

// The timeline reduced to motion: default settings but its length and camera mode; no backdrop or
// blur keys.
ShowcaseTimeline showcaseMotionOnly(const ShowcaseTimeline& timeline);

// The 37 templates in library order.
const std::vector<ShowcaseTemplate>& showcaseTemplateLibrary();
// The first template with that id.
const ShowcaseTemplate* showcaseTemplateById(const std::string& id);

// The templates to offer on a device, in library order; with `screenFirst` those that focus the
// screen come first.
std::vector<const ShowcaseTemplate*> showcaseTemplatesFor(const std::vector<ShowcaseTemplate>& templates,
                                                          const std::string& deviceId, bool foldableDevice,
                                                          bool screenFirst);

// The device's bounding diagonal over the default phone's; 1 when either is unknown.
double showcaseTemplateDeviceScale(const std::vector<ShowcaseCatalogEntry>& catalog, const std::string& deviceId);

// Whether a move may still be appended: not once the Showcase is at its longest.
bool showcaseCanAppendTemplate(const ShowcaseTimeline& timeline);

// The template applied: orbit distances scaled to the device, the rest pose added, and the
// motion replaced (setting the template id, keeping backdrop keys that fit) or appended.
ShowcaseTimeline showcaseApplyTemplate(const ShowcaseTimeline& timeline, const ShowcaseTemplate& templ,
                                       const ShowcasePoseKey& restPose, double deviceScale, bool append = false);

// The merge step: length, camera mode and motion tracks from `prepared`, or `prepared` shifted
// to the current end.
ShowcaseTimeline showcaseMergeTemplate(const ShowcaseTimeline& timeline, const ShowcaseTimeline& prepared, bool append);

// "assets/appicon_showcase/templates/<id>.jpg".
std::string showcaseTemplatePreviewAsset(const std::string& id);

}  // namespace vd
