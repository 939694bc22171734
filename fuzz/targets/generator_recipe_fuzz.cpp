// Generator recipes and corner-art styles as stored in layer JSON: reading refuses only lists and
// texts past their caps, a pixel
// recipe's values write back to the same signature, and baking what was read at no more than
// 64 x 64 pixels throws at most an out-of-range index.
#include "engine/generators/corner_art/art_style.h"
#include "engine/generators/registry/generator_installs.h"
#include "engine/generators/registry/generator_isolate.h"
#include "layers/generator/generator_recipe.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

bool enumIndicesInRange(const vd::ParamValues& values) {
    const auto& fields = values.schema().fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].kind != vd::ParamFieldKind::enumIndexField) continue;
        const int64_t index = values.at(i).get<int64_t>();
        if (index < 0 || index >= static_cast<int64_t>(fields[i].values.size())) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (vd::installGenerators(), true);
    (void)installed;
    if (size == 0) return 0;
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;

    // The one refusal of a parameter read: a list or text past its cap.
    const vd::ParamValues style = [&] {
        try {
            return vd::artStyleSchema()->fromJson(json.contains("style") ? json["style"] : json);
        } catch (const std::invalid_argument&) {
            return vd::artStyleSchema()->defaults();
        }
    }();
    const vd::ArtStyle resolved = vd::toArtStyle(style);
    if (!resolved.ramp.empty()) (void)vd::applyOpacity(resolved.ramp[0], resolved.opacity);
    if (vd::artStyleSchema()->fromJson(style.toJson()).signature() != style.signature()) std::abort();

    vd::GeneratorRecipe recipe = [&] {
        try {
            return vd::GeneratorRecipe::fromJson(json);
        } catch (const std::exception&) {
            return vd::GeneratorRecipe::fromJson(vd::Json::object());
        }
    }();
    if (recipe.family() != vd::GeneratorFamily::pixel) return 0;
    const vd::ParamValues& params = *recipe.params();
    if (enumIndicesInRange(params) && params.schema().fromJson(params.toJson()).signature() != params.signature())
        std::abort();
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[size - 1] % 64;
    try {
        const QByteArray pixels = vd::runGenerator(vd::GenContext{width, height, recipe.seed(), params});
        if (pixels.size() != width * height * 4) std::abort();
    } catch (const std::out_of_range&) {
    }
    return 0;
}
