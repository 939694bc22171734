// The tabs of the Showcase inspector: their stored names, how simple mode groups them and which
// timeline tracks each one edits (a tab carries a key dot when one of them has a key at the playhead).
#pragma once

#include "services/showcase/editing/showcase_track_id.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

enum class ShowcaseInspectorTab { templates, content, device, camera, light, scene, video, style };

inline constexpr std::array<ShowcaseInspectorTab, 8> kShowcaseInspectorTabs = {
    ShowcaseInspectorTab::templates, ShowcaseInspectorTab::content, ShowcaseInspectorTab::device,
    ShowcaseInspectorTab::camera,    ShowcaseInspectorTab::light,   ShowcaseInspectorTab::scene,
    ShowcaseInspectorTab::video,     ShowcaseInspectorTab::style};

std::string_view showcaseInspectorTabName(ShowcaseInspectorTab tab);
// Exact names only: letter case counts.
std::optional<ShowcaseInspectorTab> showcaseInspectorTabNamed(std::string_view name);

// The tab of the five shown in simple mode that stands for `tab`.
ShowcaseInspectorTab showcaseSimpleTabOf(ShowcaseInspectorTab tab);
std::vector<ShowcaseTrackId> showcaseTabTracks(ShowcaseInspectorTab tab);

}  // namespace vd
