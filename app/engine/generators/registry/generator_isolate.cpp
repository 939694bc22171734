/*
 * Finds a generator by its parameter set, runs it, and wraps the resulting bytes as an image.
 */
#include "engine/generators/registry/generator_isolate.h"

#include "engine/generators/registry/generator_registry.h"

#include <stdexcept>

namespace vd {

const Generator& generatorFor(const GeneratorParams& params) {
    const std::string& token = params.schema().token();
    for (const GeneratorMeta& meta : GeneratorRegistry::all())
        if (meta.schema().get() == &params.schema()) return *meta.generator;
    throw std::invalid_argument("No generator registered for " + token);
}

QByteArray runGenerator(const GenContext& context) {
    return generatorFor(context.params).generate(context);
}

QImage imageFromPixels(QByteArray pixels, int width, int height) {
    // QImage reads the buffer directly, so a short one would be overrun. Widening first avoids int
    // overflow.
    if (pixels.size() != qsizetype(width) * height * 4) throw std::invalid_argument("imageFromPixels: size mismatch");
    // QImage does not own outside memory; the cleanup function deletes this holder when the last
    // image sharing it goes.
    auto* held = new QByteArray(std::move(pixels));
    return QImage(
        reinterpret_cast<uchar*>(held->data()), width, height, qsizetype(width) * 4, QImage::Format_RGBA8888_Premultiplied,
        [](void* data) { delete static_cast<QByteArray*>(data); }, held);
}

}  // namespace vd
