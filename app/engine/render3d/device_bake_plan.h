// The pure arithmetic of device bakes: sizes, supersampling, preview passes and the framing
// camera. Sizes are (width, height) in pixels, each 16 … 2048.
#pragma once

#include "engine/render3d/camera3d.h"
#include "engine/render3d/scene3d.h"

#include <QSize>
#include <QSizeF>

#include <optional>
#include <string>

namespace vd {

// One pixel per unit up to 2048 on the long side.
QSize device3dFullResSize(const QSizeF& bounds);
// At most 384 on the long side while dragging.
QSize device3dDragBakeSize(QSize size);
bool device3dLiveBakeIsDraft(const QSizeF& bounds, QSize size, bool dragging);
// A quick 1024-pixel pass comes first for large full-quality bakes.
bool device3dNeedsQuickPass(QSize size, bool draft);
QSize device3dQuickPassSize(QSize size);
// 1 for drafts; clamp(3072 ÷ long side, 1, 2) otherwise.
double device3dSsaaFactor(QSize size, bool draft);

// Frames the scene's bounding sphere in the field of view with 15 % to spare at zoom 1; a radius
// that is not a positive finite number frames with 1.
Camera3D device3dCameraFor(const Scene3D& scene, double fov, double pitch, double roll, double yaw, double zoom);
// The first material named exactly `screenMaterial`, else the scene's guess.
std::optional<int> device3dResolveScreenMaterialIndex(const Scene3D& scene, const std::optional<std::string>& screenMaterial);

}  // namespace vd
