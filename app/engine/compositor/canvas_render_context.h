// The render in progress, process-wide: its raster scale (output pixels per document unit), which
// full-document backdrop snapshots follow; and the scale arithmetic offscreen images are sized by.
// Painters read it while they record, on the UI thread and synchronously to the end, so one value
// serves every render; the render executor's playback never reads it.
#pragma once

#include <QTransform>
#include <glm/mat4x4.hpp>

namespace vd {

class CanvasRenderContext {
  public:
    static CanvasRenderContext& instance();

    double rasterScale() const { return _rasterScale; }
    void setRasterScale(double scale) { _rasterScale = scale; }

    // The larger length of the transformed x and y unit vectors; not a number when either is.
    static double deviceScaleOf(const QTransform& transform);
    static double deviceScaleOf(const glm::dmat4& transform);

  private:
    double _rasterScale = 1;
};

// Sets the raster scale for the scope's life and puts the previous one back, also when painting
// throws.
class ScopedRasterScale {
  public:
    explicit ScopedRasterScale(double scale);
    ~ScopedRasterScale();
    ScopedRasterScale(const ScopedRasterScale&) = delete;
    ScopedRasterScale& operator=(const ScopedRasterScale&) = delete;

  private:
    double _previous;
};

// An offscreen raster scale: 1 for x <= 1 or not finite; the next multiple of 0.25 up to 2, of
// 0.5 above; at most 4.
double quantizeOffscreenScale(double x);

}  // namespace vd
