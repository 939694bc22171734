// The check a GLB passes before the GPU loader sees its bytes. That loader (gltfio over cgltf)
// trusts every count, offset, stride and index of a file, decodes the data its extensions name
// with readers of its own and opens any file a URI names. A device model the program keeps in
// its data folder or gets from the catalog is read here first, chunk by chunk as that loader
// reads it: one self-contained file whose every reference stays inside its own binary chunk,
// within caps far above any device model.
#pragma once

#include <QByteArray>

namespace vd {

// Throws Glb3DException with the reason the loader may not be given these bytes.
void checkGlbForGpuLoader(const QByteArray& bytes);

}  // namespace vd
