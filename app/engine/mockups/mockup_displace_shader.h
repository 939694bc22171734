// The wrapper of the displacement program: loaded once from the canvas registry (where this
// module adds the program), or failed for good. UI thread.
#pragma once

#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QRectF>

namespace vd {

class MockupDisplaceShader : public FragmentShaderWrapper {
  public:
    static MockupDisplaceShader& instance();

    // The source displaced at its size; a null image when the program is not loaded, the
    // source has a side of 0 or the rectangle is empty.
    QImage render(const QImage& source, const QImage& map, const QRectF& rect, double strength) const;

  private:
    MockupDisplaceShader();
};

}  // namespace vd
