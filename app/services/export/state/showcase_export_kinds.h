// The enumerations shared by the exporter, the off-screen render and the export screens.
#pragma once

#include <string>
#include <string_view>

namespace vd {

enum class ShowcaseExportKind { frame, video };

enum class ShowcaseExportPhase { idle, rendering, finishing };

// How one export frame is rendered: enhanced anti-aliasing (supersampled and resolved) or one
// plain render.
enum class ShowcaseQuality { exportEnhanced, exportFast };

// In this order: the preference and the render tool name them by wire name.
enum class ShowcaseExportResolution { p1080, p4k };

// The short edge in pixels: 1080 or 2160.
int shortEdgeOf(ShowcaseExportResolution resolution);
// "1080p" or "4k".
std::string_view wireNameOf(ShowcaseExportResolution resolution);
// The value whose wire name is exactly text, p1080 otherwise.
ShowcaseExportResolution showcaseExportResolutionFromWire(std::string_view text);

}  // namespace vd
