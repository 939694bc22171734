/*
 * Stateless arithmetic for a scrub: one function picks between per-pixel and whole-track travel,
 * the other turns a start value and a total distance into a new value.
 */
#include "ui/widgets/scrub_drag.h"

#include <algorithm>
#include <cmath>

namespace vd {

double ScrubRange::clamp(double v) const {
    if (min) v = std::max(v, *min);
    if (max) v = std::min(v, *max);
    return v;
}

double ScrubRange::snap(double v) const {
    if (!(step > 0)) return v;
    const double m = lo();
    return m + std::round((v - m) / step) * step;  // std::round takes halves away from zero
}

bool scrubStepPerPixel(const ScrubRange& range, ScrubLinearDrag mode, double trackWidth) {
    if (!range.isBounded()) return true;
    switch (mode) {
        case ScrubLinearDrag::never:
            return false;
        case ScrubLinearDrag::always:
            return true;
        case ScrubLinearDrag::automatic:
            // On a 200 px track, 0 to 1000 in steps of 1 would move 5 per pixel, more than a step,
            // so the drag goes by steps; 0 to 100 moves 0.5 and spans the track.
            return (*range.max - range.lo()) / std::max(1.0, trackWidth) > range.stepPerPixel();
    }
    return true;
}

double scrubValueFromDrag(const ScrubRange& range, double startValue, double distance, double trackWidth,
                          bool stepPerPixel) {
    double v = 0;
    if (range.isBounded() && !stepPerPixel)
        v = startValue + distance / std::max(1.0, trackWidth) * (*range.max - range.lo());
    else
        v = startValue + distance * range.stepPerPixel();
    // Clamping comes last because snapping can overshoot: in 0 to 10 with step 4, 10 snaps to 12
    // and is brought back to 10.
    return range.clamp(range.snap(v));
}

}  // namespace vd
