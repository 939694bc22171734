// What one text layer holds in one locale, and the per-layer translation flags.
#pragma once

#include "framework/values/json.h"
#include "layers/text_runs/text_runs.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <optional>
#include <string>

namespace vd {

struct LocaleLayerBounds {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool operator==(const LocaleLayerBounds& other) const = default;
};

struct LocaleLayerOverride {
    std::optional<std::string> content{};
    std::optional<TextStyleRuns> runs{};
    std::optional<double> fontSize{};
    std::optional<std::string> fontFamily{};
    std::optional<int> fontWeight{};  // 100 to 900 in steps of 100
    std::optional<LocaleLayerBounds> bounds{};
    std::optional<glm::dmat4> transform{};
    std::optional<std::string> sourceHash{};
    std::optional<std::string> appliedHash{};
    bool overflow = false;

    bool operator==(const LocaleLayerOverride& other) const = default;

    // The members present, in the order above; "bounds" as [left, top, width, height],
    // "transform" as its 16 numbers column by column, "overflow" only when true.
    Json toJson() const;
    // None when `value` is not an object. Members of another type are left out, except a
    // "fontSize" that is no number and runs the run reader refuses: those throw
    // std::invalid_argument.
    static std::optional<LocaleLayerOverride> fromJson(const Json& value);
};

struct LocaleLayerMeta {
    bool doNotTranslate = false;
    bool operator==(const LocaleLayerMeta& other) const = default;
    Json toJson() const;  // {"doNotTranslate"}
};

}  // namespace vd
