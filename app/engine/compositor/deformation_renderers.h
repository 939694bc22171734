// The renderers of the deformations a layer's body goes through (surface meshes, perspective
// warps, non-convex distort quads, puppets, envelope warps, displacement maps). Their owners
// install them at start-up; until then each paints the body undeformed. UI thread.
#pragma once

#include "engine/compositor/compositor_seams.h"

#include <functional>

namespace vd {

struct DeformationRenderers {
    using Renderer = std::function<void(Canvas&, const EditorLayer&, const CanvasPainter& body)>;

    // Called for every deformed body: paints it displaced, or as it is without a displacement map.
    Renderer displacement;
    Renderer surfaceMesh;
    Renderer perspectiveWarp;
    // A distort quad that is not convex (a convex one is a projective transform).
    Renderer distortMesh;
    // Paints through the puppet mesh; false when the layer has no puppet to apply.
    std::function<bool(Canvas&, const EditorLayer&, const CanvasPainter& body)> puppet;
    // Paints through the envelope warp, or the body alone without one.
    Renderer warp;

    static const DeformationRenderers& current();
    static void install(DeformationRenderers renderers);
};

}  // namespace vd
