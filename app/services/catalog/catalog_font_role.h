// The font of one text role in a catalog font set or style combination, read from its JSON.
#pragma once

#include "framework/values/json.h"
#include "services/studio/style_font_role.h"

#include <optional>

namespace vd {

// None unless an object with a non-blank `family` (stored trimmed). `weight` only when its
// integer part is a standard weight (100 to 900 in steps of 100); `uppercase` only a boolean;
// `letterSpacing` any finite number.
std::optional<StyleFontRole> readCatalogFontRole(const Json& value);

}  // namespace vd
