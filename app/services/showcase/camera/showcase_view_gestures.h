// One step of a viewport camera gesture applied to the camera key in force: drag to orbit, pan,
// scroll to dolly, pinch. Deltas are logical pixels, x right and y down; `size` is the frame's.
#pragma once

#include "services/showcase/timeline/showcase_free_key.h"
#include "services/showcase/timeline/showcase_orbit_key.h"

#include <QPointF>
#include <QSizeF>

namespace vd {

ShowcaseOrbitKey showcaseOrbitBy(const ShowcaseOrbitKey& key, const QPointF& delta);
ShowcaseFreeKey showcaseFreeOrbitBy(const ShowcaseFreeKey& key, const QPointF& delta);
ShowcaseOrbitKey showcaseOrbitPan(const ShowcaseOrbitKey& key, const QPointF& delta, const QSizeF& size);
ShowcaseFreeKey showcaseFreePan(const ShowcaseFreeKey& key, const QPointF& delta, const QSizeF& size);
// `amount` is the vertical scroll delta, positive scrolling down (further away).
ShowcaseOrbitKey showcaseOrbitDolly(const ShowcaseOrbitKey& key, double amount);
ShowcaseFreeKey showcaseFreeDolly(const ShowcaseFreeKey& key, double amount);
// `scale` is the ratio of the pinch's scale to the previous one; above 1 moves closer.
ShowcaseOrbitKey showcaseOrbitPinch(const ShowcaseOrbitKey& key, double scale);
ShowcaseFreeKey showcaseFreePinch(const ShowcaseFreeKey& key, double scale);

}  // namespace vd
