// Paints a layer body displaced by its mockup map, falling back to the plain body whenever the map
// or the program is not ready. The displaced picture is made once per layer for its body raster,
// map, strength and the map's place, and kept until one of them changes or the layer is removed.
#pragma once

#include "framework/async/task.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>

namespace vd {

class Canvas;
class EditorLayer;
class SmartObjectLayer;

class DisplacementRenderer {
  public:
    using BodyPainter = std::function<void(Canvas& canvas)>;

    static void paint(Canvas& canvas, const EditorLayer& layer, const BodyPainter& paintBody);
    // Decodes the layer's map and loads the program, so that the next paint displaces (UI thread).
    static Task<void> warm(std::shared_ptr<const SmartObjectLayer> layer);
    // The key tag of the layer's map for effect caches: empty without a map.
    static std::string tag(const EditorLayer& layer);

    static void remove(const std::string& layerId);
    static void clear();
};

}  // namespace vd
