// How recipes become pictures: one bake function per family, installed at start-up by the
// subsystem that draws that family. The generator layer's raster cache and the render filters
// bake through here and never name a generator.
#pragma once

#include "framework/async/task.h"
#include "layers/generator/generator_raster_size.h"
#include "layers/generator/generator_recipe.h"

#include <QImage>

#include <functional>

namespace vd {

// Recipe and pixel size in, a premultiplied RGBA image of exactly that size out.
using GeneratorBake = std::function<Task<QImage>(GeneratorRecipe recipe, RasterSize size)>;

class GeneratorBakers {
  public:
    static constexpr int kMaxSide = 16384;

    // A later installation for the same family replaces the earlier one.
    static void install(GeneratorFamily family, GeneratorBake bake);
    static bool has(GeneratorFamily family);

    // The family's bake at the size clamped to 1..16384 a side. An unsupported recipe, a family
    // without a baker and every error of the bake itself fail the task.
    static Task<QImage> bake(GeneratorRecipe recipe, RasterSize size);

    // For tests.
    static void clearForTesting();
};

}  // namespace vd
