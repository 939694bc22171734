// The user's saved text styles: "text_styles/library.json" in the application data folder, an
// object whose `styles` list holds presets in the catalog's text style format. The file comes
// from outside: whatever it holds, loading keeps only usable presets, each id once.
#pragma once

#include "framework/values/json.h"
#include "services/catalog/text_style_preset.h"
#include "framework/storage/stored_library.h"

#include <vector>

namespace vd {

class UserTextStyleLibrary : public StoredLibrary<UserTextStyleLibrary, TextStylePreset> {
  public:
    static UserTextStyleLibrary& instance();

    UserTextStyleLibrary();

    // In file order; empty until loaded.
    const std::vector<TextStylePreset>& presets() const { return entries(); }

    // The presets of a library file's object: elements that are no object or that the preset
    // reader refuses are skipped, and so is a preset whose id came earlier.
    static std::vector<TextStylePreset> parse(const Json& library);
};

}  // namespace vd
