// An element description from the backend: read without throwing, and whatever reads writes a
// form that reads back to the same description.
#include "services/elements/element_models.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    const std::optional<vd::ElementAssetInfo> info = vd::ElementAssetInfo::fromJson(json);
    if (!info) return 0;
    if (info->asset.bytes <= 0 || info->asset.sha256.size() != 64) std::abort();
    if (vd::ElementAssetInfo::fromJson(info->toJson()) != info) std::abort();
    return 0;
}
