// The backend's per-frame work: camera, lens and exposure, depth of field, device pose, fold,
// icon and props; and picking the surface under a pixel.
#include "services/showcase/renderer/gpu_showcase_backend.h"

#include "services/showcase/renderer/showcase_backdrop_surround.h"
#include "services/showcase/renderer/showcase_model.h"
#include "services/showcase/renderer/showcase_render_math.h"
#include "services/showcase/renderer/showcase_screen_material.h"
#include "services/showcase/renderer/showcase_viewer.h"

#include <filament/Camera.h>
#include <filament/Engine.h>
#include <filament/MaterialInstance.h>
#include <filament/TransformManager.h>
#include <filament/View.h>
#include <math/mat4.h>
#include <math/vec2.h>
#include <math/vec4.h>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// Reads column by column, the order both Filament and glm index their matrices in, so no transpose
// is needed. It is a template because the camera and the transform manager hand back matrices of
// different scalar types.
template <typename M>
glm::dmat4 toGlm(const M& m) {
    glm::dmat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c][r] = static_cast<double>(m[c][r]);
    return out;
}

}  // namespace

double GpuShowcaseBackend::liveAspect() const {
    // The cast keeps the division in floating point: 1600 by 900 gives about 1.78. Without an
    // attached texture there is no size to divide, so the aspect is 1.
    return _viewer && _viewer->attached() ? static_cast<double>(_viewer->width()) / _viewer->height() : 1.0;
}

// The state is stored before anything is posed, because setColorGrade replays the camera from it
// and pick measures its distance from its eye.
Task<void> GpuShowcaseBackend::apply(ShowcaseRenderState state) {
    ShowcaseViewer& v = viewer();
    _lastState = state;
    applyCamera(v.camera(), state, liveAspect());
    syncDof(v.view(), state, true);
    if (_device) setRootTransform(*_device, state.devicePose);
    applyFold(state);
    applyIcon(state);
    applyProps(state);
    co_return;
}

// Also run by setColorGrade with the last state, so everything set here has to follow from the
// arguments, the grade and the surround alone.
void GpuShowcaseBackend::applyCamera(filament::Camera& camera, const ShowcaseRenderState& state, double aspect) {
    const glm::dvec3 eye = state.camera.position;
    const glm::dvec3 target = state.camera.target;
    const glm::dvec3 up = showcaseUpFor(state.camera);
    camera.lookAt({eye.x, eye.y, eye.z}, {target.x, target.y, target.z}, {up.x, up.y, up.z});
    if (_surround) _surround->follow(eye);
    applyLens(camera, state, aspect);
    const double fStop = state.lens.fStop;
    // The grade reaches the exposure only through the sensitivity; aperture and shutter follow
    // from the f-stop. A change of _grade.exposureEv therefore shows only once this runs again.
    camera.setExposure(static_cast<float>(fStop), static_cast<float>(showcaseShutterSeconds(fStop)),
                       static_cast<float>(showcaseIsoFor(_grade.exposureEv)));
    camera.setFocusDistance(static_cast<float>(state.lens.focusDistanceM));
}

// Filament takes the focal length against a sensor 24 mm high, so it fixes the vertical field of
// view (50 mm gives about 27 degrees) and the aspect only widens or narrows the picture.
void GpuShowcaseBackend::applyLens(filament::Camera& camera, const ShowcaseRenderState& state, double aspect) {
    camera.setLensProjection(state.camera.focalLengthMm, aspect, kShowcaseNearM, kShowcaseFarM);
}

void GpuShowcaseBackend::syncDof(filament::View& view, const ShowcaseRenderState& state, bool live) {
    // The circle-of-confusion limit applies to live frames alone; an export passes 0 in its place.
    const DofTriple wanted{state.lens.dofScale, live ? _liveMaxCoc : 0, false};
    // Repeated live calls with the same scale and limit stop here. An export clears _liveDof
    // below, and an empty optional equals no triple, so the first live call after it sets the
    // options again.
    if (live && _liveDof == wanted) return;
    // The export capture shares the view, so the live settings go again after it.
    _liveDof = live ? std::optional<DofTriple>(wanted) : std::nullopt;
    // Starting from the view's current options keeps the fields that are not assigned below.
    filament::View::DepthOfFieldOptions dof = view.getDepthOfFieldOptions();
    // No blur, no pass: Filament 1.9 would run the whole depth-of-field chain for nothing.
    dof.enabled = std::get<0>(wanted) > 0;
    dof.cocScale = static_cast<float>(std::get<0>(wanted));
    dof.maxForegroundCOC = static_cast<uint16_t>(std::get<1>(wanted));
    dof.maxBackgroundCOC = static_cast<uint16_t>(std::get<1>(wanted));
    dof.nativeResolution = std::get<2>(wanted);
    view.setDepthOfFieldOptions(dof);
}

void GpuShowcaseBackend::applyIcon(const ShowcaseRenderState& state) {
    applyIconOn(_screens->main(), slotOf(ShowcaseScreenSlot::main).iconSlots, state.icon);
    const std::optional<ShowcaseIconSlots>& outer = slotOf(ShowcaseScreenSlot::outer).iconSlots;
    // The main screen leaves the check for slots to applyIconOn; here it comes first, so the outer
    // material is not requested for a device without outer slots.
    if (outer) {
        ShowcaseIconState icon = state.icon;
        // Both screens share the icon's slot, scale, offset and glow, but fade apart: with an icon
        // opacity of 1 and an outer opacity of 0, it shows on the main screen only.
        icon.opacity = state.outerIconOpacity;
        applyIconOn(_screens->outer(), outer, icon);
    }
}

void GpuShowcaseBackend::applyIconOn(filament::MaterialInstance& material,
                                     const std::optional<ShowcaseIconSlots>& iconSlots, const ShowcaseIconState& icon) {
    // Without slots or an icon texture the material keeps the parameters it had.
    if (!iconSlots || !_iconTexture) return;
    const ShowcaseSlotRect rect = showcaseSlotRectOf(*iconSlots, icon.slot).value_or(ShowcaseSlotRect{});
    // The rectangle goes to the material as left, top, width and height, not as two corners.
    material.setParameter("iconRect",
                          filament::math::float4{static_cast<float>(rect.left), static_cast<float>(rect.top),
                                                 static_cast<float>(rect.width()), static_cast<float>(rect.height())});
    material.setParameter("iconScale", static_cast<float>(icon.scale));
    material.setParameter("iconOffset",
                          filament::math::float2{static_cast<float>(icon.offset.x), static_cast<float>(icon.offset.y)});
    material.setParameter("iconOpacity", static_cast<float>(icon.opacity));
    material.setParameter("iconGlow", static_cast<float>(icon.glow));
}

// Needs a live _viewer, which it dereferences unchecked: pick calls viewer() first and
// deviceBoundsForTesting tests the pointer.
void GpuShowcaseBackend::forEachPosedNode(
    const ShowcaseModel& model, const std::function<void(const ShowcaseNodeTriangles&, const glm::dmat4&)>& visit) const {
    filament::TransformManager& transforms = _viewer->engine().getTransformManager();
    for (const ShowcaseNodeTriangles& node : model.triangles()) {
        const std::vector<utils::Entity> entities = model.named(node.name);
        if (entities.empty()) continue;
        // Several entities can share a name, and the occurrence tells them apart: with two of
        // them, occurrence 1 takes the second, while occurrence 2 is out of range and takes the
        // first.
        const utils::Entity entity =
            node.occurrence < static_cast<int>(entities.size()) ? entities[node.occurrence] : entities.front();
        // The world transform includes the parents' transforms, so a pose set on the root or on a
        // parent node carries through to the triangles.
        visit(node, toGlm(transforms.getWorldTransform(transforms.getInstance(entity))));
    }
}

std::optional<ShowcaseBounds> GpuShowcaseBackend::deviceBoundsForTesting() const {
    if (!_device || !_viewer) return std::nullopt;
    std::optional<ShowcaseBounds> box;
    forEachPosedNode(*_device, [&](const ShowcaseNodeTriangles& node, const glm::dmat4& world) {
        for (const glm::vec3& corner : node.corners) {
            const glm::dvec3 p(world * glm::dvec4(glm::dvec3(corner), 1.0));
            // The first corner starts a box of zero size and later ones stretch it: (0,0,0) and
            // then (1,2,-1) give a minimum of (0,0,-1) and a maximum of (1,2,0).
            box = box ? ShowcaseBounds{glm::min(box->min, p), glm::max(box->max, p)} : ShowcaseBounds{p, p};
        }
    });
    return box;
}

Task<std::optional<ShowcasePick>> GpuShowcaseBackend::pick(QPointF offset) {
    ShowcaseViewer& v = viewer();
    if (!v.attached()) co_return std::nullopt;
    // Filament 1.9 answers no pick queries: the ray goes through the models' triangles as posed
    // now, which is what the live view shows.
    const double width = v.width();
    const double height = v.height();
    // The culling projection has a finite far plane, whereas Filament renders with an infinite
    // one, so depth 1 below unprojects to a real point.
    const glm::dmat4 matrix = toGlm(v.camera().getCullingProjectionMatrix()) * toGlm(v.camera().getViewMatrix());
    const double x = std::round(offset.x()) + 0.5;
    const double y = std::round(offset.y()) + 0.5;
    const glm::dvec3 nearPoint = showcaseUnproject(matrix, x, y, 0.0, height, width);
    const glm::dvec3 farPoint = showcaseUnproject(matrix, x, y, 1.0, height, width);
    // With unit length, the hit parameter is a distance in world units from the near point.
    const glm::dvec3 direction = glm::normalize(farPoint - nearPoint);
    std::optional<double> nearest;
    auto hitModel = [&](const ShowcaseModel& model) {
        // A model that is loaded but taken out of the scene, as the backdrop is when a sky
        // appears, must not catch the ray.
        if (!model.inScene()) return;
        forEachPosedNode(model, [&](const ShowcaseNodeTriangles& node, const glm::dmat4& world) {
            const std::optional<double> t = showcaseRayHit(nearPoint, direction, node.corners, world);
            if (t && (!nearest || *t < *nearest)) nearest = t;
        });
    };
    if (_device) hitModel(*_device);
    if (_backdrop) hitModel(*_backdrop);
    for (const auto& prop : _props)
        if (prop) hitModel(*prop);
    if (!nearest) co_return std::nullopt;
    const glm::dvec3 point = nearPoint + *nearest * direction;
    if (glm::length(point - nearPoint) > kShowcaseFarM) co_return std::nullopt;
    const glm::dvec3 eye = _lastState ? _lastState->camera.position : glm::dvec3(0.0);
    // Measured from the eye and not from the near point, where the ray starts; the ray's own
    // parameter would leave out the stretch between them.
    co_return ShowcasePick{glm::length(point - eye)};
}

}  // namespace vd
