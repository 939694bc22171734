// Runs one pixel generator for one job. A free function over plain values, so that it can be
// the body of a worker job: the generator-layer baker and the render filters call it there.
#pragma once

#include "engine/generators/generator/generator.h"

#include <QByteArray>
#include <QImage>

namespace vd {

// The shared generator for the parameter set's token; std::invalid_argument "No generator
// registered for <token>" for any other.
const Generator& generatorFor(const GeneratorParams& params);

// The generator's buffer for the job. A generator's error (an enumeration index out of range,
// std::bad_alloc for a raster the memory cannot hold) propagates to the caller.
QByteArray runGenerator(const GenContext& context);

// The buffer as a premultiplied RGBA image of that size, without copying the pixels.
QImage imageFromPixels(QByteArray pixels, int width, int height);

}  // namespace vd
