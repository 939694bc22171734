// The stored style of a code symbol: ink, background, an optional finder fill and a theme flag.
#pragma once

#include "framework/values/json.h"
#include "core/fill/fill_style.h"

#include <optional>
#include <string>

namespace vd {

struct CodeStyleSpec {
    FillStyle fg = FillStyle(SolidFill{0xFF000000u});
    FillStyle bg = FillStyle(SolidFill{0xFFFFFFFFu});
    std::optional<FillStyle> finder{};  // none: finders use fg
    bool followTheme = false;           // stored and signed; painting does not use it

    bool operator==(const CodeStyleSpec& other) const = default;
    // Only what differs from the defaults; the default style is an empty map.
    Json toJson() const;
    // Never fails: a fill that is missing or does not read falls back to its default.
    static CodeStyleSpec fromJson(const Json& map);
    // "codeStyle|fg=<json>|bg=<json>|finder=<json or null>|followTheme=<bool>".
    std::string signature() const;
};

}  // namespace vd
