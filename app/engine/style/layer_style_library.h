// The user's saved layer styles: "styles/library.json" in the application data folder, an
// object whose "styles" list holds presets; an older version's list under the preference key
// "tessaryn_layer_styles" is taken over while no file exists. Each id once, the first wins.
// Loaded once at start-up; UI thread.
#pragma once

#include "engine/style/layer_style_preset.h"
#include "framework/storage/stored_library.h"

#include <memory>
#include <vector>

namespace vd {

class PreferenceStore;

class LayerStyleLibrary : public StoredLibrary<LayerStyleLibrary, LayerStylePreset> {
  public:
    // The process's library: the one installed, else one without the older version's list.
    static LayerStyleLibrary& instance();
    static void install(std::shared_ptr<LayerStyleLibrary> library);

    // preferences (may be null) holds the older version's list.
    explicit LayerStyleLibrary(std::shared_ptr<PreferenceStore> preferences);

    const std::vector<LayerStylePreset>& presets() const { return entries(); }

    static std::vector<LayerStylePreset> parse(const Json& library);

  private:
    std::shared_ptr<PreferenceStore> _preferences;
};

}  // namespace vd
