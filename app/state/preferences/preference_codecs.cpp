#include "state/preferences/preference_codecs.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {

Json watermarkPresetWithoutLogoId(const Json& object) {
    if (!object.is_object()) throw std::invalid_argument("the watermark preset is not a JSON object");
    Json preset = object;
    preset.erase("logoAssetId");
    return preset;
}

const Provider<PreferenceCodecs> preferenceCodecsProvider([](Ref&) {
    PreferenceCodecs codecs;
    codecs.readWatermarkPreset = watermarkPresetWithoutLogoId;
    return codecs;
});

}  // namespace vd
