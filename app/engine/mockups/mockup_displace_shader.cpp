/*
 * Runs the displacement program over a whole source image on the canvas. The shared instance
 * registers the program when it is constructed, and render then checks its input, packs the
 * uniforms and draws one rectangle that covers the output. Callers must be ready for a null image,
 * which is also the answer to a null map.
 */
#include "engine/mockups/mockup_displace_shader.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/fragment_program.h"
#include "engine/mockups/mockup_displace_program.h"

namespace vd {

MockupDisplaceShader::MockupDisplaceShader() : FragmentShaderWrapper(kMockupDisplaceProgram) {
    FragmentProgramRegistry& registry = FragmentProgramRegistry::shared();
    // A program already registered under this name is kept.
    if (!registry.find(kMockupDisplaceProgram)) registry.add(mockupDisplaceProgram());
}

MockupDisplaceShader& MockupDisplaceShader::instance() {
    static MockupDisplaceShader shader;
    return shader;
}

QImage MockupDisplaceShader::render(const QImage& source, const QImage& map, const QRectF& rect, double strength) const {
    const FragmentProgram* loaded = program();
    // Written as a negated less-than so that a NaN edge is refused too.
    if (!loaded || source.width() == 0 || source.height() == 0 || !(rect.left() < rect.right()) ||
        !(rect.top() < rect.bottom()) || map.isNull())
        return {};
    // Nine values in the order shadeRow indexes them; uniformCount must follow a change here.
    const std::vector<float> uniforms{float(source.width()), float(source.height()), float(rect.left()),
                                      float(rect.top()),     float(rect.width()),    float(rect.height()),
                                      float(map.width()),    float(map.height()),    float(strength)};
    QImage out(source.size(), QImage::Format_RGBA8888_Premultiplied);
    out.fill(0);
    Canvas canvas(out);
    Paint paint;
    // The shaded pixel replaces what is in the output instead of being blended over it.
    paint.blendMode = BlendMode::src;
    // shadeRow divides the map's colour by its alpha, so the map must be premultiplied.
    paint.shader = Shader::fragment(*loaded, uniforms,
                                    {source.convertToFormat(QImage::Format_RGBA8888_Premultiplied),
                                     map.convertToFormat(QImage::Format_RGBA8888_Premultiplied)});
    canvas.drawRect(QRectF(0, 0, source.width(), source.height()), paint);
    return out;
}

}  // namespace vd
