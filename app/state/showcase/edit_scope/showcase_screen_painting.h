// Home screens for the device screens, drawn off the UI thread: a phone's screen with its
// neighbour apps takes the better part of a second to draw (several under load), which would
// hold the window, the MCP server and a second start's hand-over while a Showcase comes up.
//
// Threads: called on the UI thread; the drawing runs on a thread of its own, one screen at a
// time, and the pictures come back on the caller's thread.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/scene/showcase_screen_look.h"
#include "services/studio_paint/resolved_appicon_backdrop.h"

#include <QImage>

#include <optional>
#include <string>
#include <utility>

namespace vd {

// buildShowcaseScreen's (icon, screen), on the wallpaper of the look: `picture` when it has one
// loaded, else the shipped default of the device, else the backdrop's (showcaseWallpaperForLook).
Task<std::pair<QImage, QImage>> paintShowcaseScreen(ShowcaseCatalogEntry entry, QImage icon, std::string appName,
                                                    ShowcaseScreenLook look, ResolvedAppIconBackdrop backdrop,
                                                    std::optional<QImage> picture);

}  // namespace vd
