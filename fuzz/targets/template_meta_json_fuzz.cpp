// The template metadata, its tokens and the app-icon tile border as project archives store them:
// wrong types may throw std::invalid_argument, nothing else may go wrong, and what reads writes
// back to the same value.
#include "services/studio/appicon_border.h"
#include "services/templates/design_template_meta.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

template <typename Read>
void readAndRewrite(const vd::Json& json, Read read) {
    try {
        const auto value = read(json);
        if (!(read(value.toJson()) == value)) std::abort();
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        const vd::DesignTemplateMeta meta = vd::DesignTemplateMeta::fromJson(json);
        if (!vd::DesignTemplateMeta::fromJson(meta.toJson()).equals(meta)) std::abort();
    } catch (const std::invalid_argument&) {
    }
    if (json.is_object()) {
        readAndRewrite(json, [](const vd::Json& j) { return vd::TemplateTokens::fromJson(j); });
        readAndRewrite(json, [](const vd::Json& j) { return vd::AppIconBorder::fromJson(j); });
    }
    return 0;
}
