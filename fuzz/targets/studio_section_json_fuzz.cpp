// The AppIcon section, the studio localisation and the brief read from any JSON text: readers
// may refuse with their documented errors, never crash, and what they accept writes back.
#include "services/studio/appicon_studio_state.h"
#include "services/studio/studio_localization.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vd::Json json = vd::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        vd::AppIconStudioState state;
        const vd::AppIconStudioMeta meta = vd::appIconStudioMetaFromJson(json);
        state.platforms = meta.platforms;
        state.exportScales = meta.exportScales;
        state.badge = meta.badge;
        state.border = meta.border;
        state.backdrop = meta.backdrop;
        state.brief = meta.brief;
        state.showcase = meta.showcase;
        (void)vd::appIconStudioMetaJson(state).dump();
    } catch (const std::invalid_argument&) {
    }
    try {
        if (const auto localization = vd::StudioLocalization::fromJson(json))
            (void)vd::remapLocalizationIds(*localization, {{"a", "b"}}).toJson().dump();
    } catch (const std::invalid_argument&) {
    }
    (void)vd::AppIconBrief::fromJson(json).toJson().dump();
    return 0;
}
