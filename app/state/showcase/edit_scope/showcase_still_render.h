// One still of a Showcase that is not necessarily the open one (a template's or a look's preview),
// drawn through a lease of the scene: the live viewport's driver when one is shown, else a
// headless one. Stills run one at a time, since they share the renderer and a lent scene.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

class ProviderContainer;

// The starter Showcase of `deviceId` as a new document gets it, with the default backdrop; none
// when the catalog is not there or does not list the device.
std::optional<ShowcaseTimeline> showcaseStarterFor(ProviderContainer& providers, const std::string& deviceId);

// The frame at tMs of `timeline` on `deviceId`, `size` pixels, opaque; none when the catalog,
// the lease, the scene or the capture fails (logged).
Task<std::optional<QImage>> renderShowcaseStill(ProviderContainer& providers, ShowcaseTimeline timeline,
                                                std::string deviceId, int64_t tMs, QSize size);

}  // namespace vd
