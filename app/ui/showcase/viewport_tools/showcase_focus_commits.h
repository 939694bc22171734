// Focus edits that any Showcase view can make: the focus offset of the lens key at the playhead,
// set through a transform or nudged one step, each one undoable step labelled "Focus".
#pragma once

#include "framework/providers/provider_container.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace vd {

// The lens key at `tMs`; the default key on a lens track without keys.
ShowcaseLensKey showcaseLensKeyAt(const ShowcaseTimeline& timeline, int64_t tMs);

// `context` locates the edit scope. True when a step was recorded.
bool commitShowcaseFocusOffset(ProviderContainer& providers, const QObject* context,
                               const std::function<double(double)>& transform);
// One step of 1 mm (0.1 mm when fine) up or down, snapped to the step.
bool nudgeShowcaseFocus(ProviderContainer& providers, const QObject* context, bool increase, bool fine);

}  // namespace vd
