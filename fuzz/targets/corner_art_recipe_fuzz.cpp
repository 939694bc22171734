// Corner-art recipes as stored in layer JSON: reading never fails, what was read writes back to
// the same signature, and painting it at 64 x 64 pixels ends, failing at most for an empty ramp.
#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/corner_art_installs.h"
#include "engine/generators/corner_art/corner_art_catalog.h"
#include "engine/generators/registry/generator_installs.h"
#include "layers/generator/generator_recipe.h"

#include <nlohmann/json.hpp>

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

// Reads the input as a JSON recipe, keeps only those that name a known corner art, checks that its
// parameters survive a write and a read, then paints it on a small image. The input's first and
// last bytes also set the image's size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static runs both installs once, on the first input, before the catalog is searched.
    static const bool installed = (vd::installCornerArts(), vd::installGenerators(), true);
    (void)installed;
    if (size == 0) return 0;
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    const vd::GeneratorRecipe recipe = [&] {
        try {
            return vd::GeneratorRecipe::fromJson(json);
        } catch (const std::exception&) {
            // A refused recipe is replaced by one read from an empty object; a throw from this
            // second read is not caught and ends the run.
            return vd::GeneratorRecipe::fromJson(vd::Json::object());
        }
    }();
    if (recipe.family() != vd::GeneratorFamily::art || !recipe.params()) return 0;
    const auto kind = vd::CornerArtCatalog::find(recipe.token());
    if (!kind) return 0;
    const vd::ParamValues& art = *recipe.params();
    if (art.schema().fromJson(art.toJson()).signature() != art.signature()) std::abort();
    const vd::ArtStyle style = vd::toArtStyle(recipe.style() ? *recipe.style() : vd::artStyleSchema()->defaults());
    // Sides run from 1 to 64: a leading '{' is 123, which gives 60.
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[size - 1] % 64;
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(0);
    vd::Canvas canvas(image);
    try {
        kind->paint(canvas, QSizeF(width, height), art, style, recipe.seed());
    } catch (const std::runtime_error&) {
        // A runtime error is accepted only when the ramp is empty.
        if (!style.ramp.empty()) std::abort();
    }
    return 0;
}
