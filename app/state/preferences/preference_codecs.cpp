#include "state/preferences/preference_codecs.h"

#include "services/brand/brand_kit_library.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {
namespace {

// The brand library in the form it is written back in, with its kits' ids; throws where the
// library's reader does.
DecodedBrandKits readBrandLibrary(const Json& object) {
    const auto [library, migrated] = BrandKitLibrary::fromJson(object);
    DecodedBrandKits decoded;
    decoded.kits.library = library.toJson();
    for (const BrandKit& kit : library.kits) decoded.kits.kitIds.push_back(kit.id);
    decoded.migrated = migrated;
    return decoded;
}

}  // namespace

Json watermarkPresetWithoutLogoId(const Json& object) {
    if (!object.is_object()) throw std::invalid_argument("the watermark preset is not a JSON object");
    Json preset = object;
    preset.erase("logoAssetId");
    return preset;
}

const Provider<PreferenceCodecs> preferenceCodecsProvider([](Ref&) {
    PreferenceCodecs codecs;
    codecs.readWatermarkPreset = watermarkPresetWithoutLogoId;
    codecs.readBrandKits = readBrandLibrary;
    return codecs;
});

}  // namespace vd
