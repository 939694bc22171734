/*
 * Scores how much of a projected device box falls inside the picture and uses that score to pick
 * one moment of a timeline. The picker evaluates the timeline into a shot at each sampled time and
 * hands the shot, with the same stage and aspect, to the scorer. Nothing is kept between calls.
 */
#include "ui/showcase/style_tab/showcase_template_preview_frame.h"

#include "services/showcase/camera/showcase_framing.h"
#include "services/showcase/scene/showcase_evaluator.h"
#include "services/showcase/timeline/showcase_aspect.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <limits>

namespace vd {
namespace {

constexpr int64_t kSampleMs = 100;
// A first frame with this much of the device in view shows what the move is about.
constexpr double kEnoughOfTheDevice = 0.25;
// Fractions this close count as the same: the earlier moment wins.
constexpr double kSameFraction = 0.01;

}  // namespace

double showcaseDeviceInFrame(const ShowcaseShot& shot, const ShowcaseStage& stage, double aspect) {
    const ShowcaseBounds& box = stage.bounds;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = left;
    double top = right;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::dvec4 local((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                               (corner & 4) ? box.max.z : box.min.z, 1.0);
        const glm::dvec4 world = shot.renderState.devicePose * local;
        const std::optional<glm::dvec2> at = showcaseProject(shot.renderState.camera, glm::dvec3(world), aspect);
        // One corner that cannot be projected makes the whole score 0, since a rectangle built
        // from the other corners would be meaningless.
        if (!at) return 0;
        left = std::min(left, at->x);
        right = std::max(right, at->x);
        bottom = std::min(bottom, at->y);
        top = std::max(top, at->y);
    }
    // The score uses the rectangle around the corners, not the outline. With x from -2 to 0 and y
    // from -1 to 1 the area is 4, the part inside is 2, and the score is 0.5.
    const double area = (right - left) * (top - bottom);
    // Written as a negation so that NaN is turned away along with zero.
    if (!(area > 0)) return 0;
    const double inside = std::max(0.0, std::min(right, 1.0) - std::max(left, -1.0)) *
                          std::max(0.0, std::min(top, 1.0) - std::max(bottom, -1.0));
    return inside / area;
}

int64_t showcaseTemplatePreviewMs(const ShowcaseTimeline& timeline, const ShowcaseStage& stage) {
    const double aspect = showcaseAspectRatio(timeline.settings.aspect);
    const auto inFrame = [&](int64_t t) {
        return showcaseDeviceInFrame(evaluateShowcase(timeline, double(t), stage), stage, aspect);
    };
    if (inFrame(0) >= kEnoughOfTheDevice) return 0;
    int64_t best = 0;
    // Below any score, so the sample at 0 ms is taken even when it scores 0.
    double bestFraction = -1;
    for (int64_t t = 0; t <= timeline.settings.durationMs; t += kSampleMs) {
        const double fraction = inFrame(t);
        // After 0.500 a later 0.505 is passed over, while 0.511 wins.
        if (fraction > bestFraction + kSameFraction) {
            best = t;
            bestFraction = fraction;
        }
    }
    return best;
}

}  // namespace vd
