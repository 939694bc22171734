// Wires the deformation renderers (surface meshes, perspective warps, non-convex distort quads,
// puppets, envelope warps) into the compositor's deformation chain, the puppet envelope into
// the layers' paint bounds, and the liquify painter into image layer painting. Once per process, UI thread.
#pragma once

namespace vd {

void installDeformations();

}  // namespace vd
