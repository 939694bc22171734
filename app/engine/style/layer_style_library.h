// The user's saved layer styles: "styles/library.json" in the application data folder, an
// object whose "styles" list holds presets; an older version's list under the preference key
// "tessaryn_layer_styles" is taken over while no file exists. Each id once, the first wins.
// Loaded once at start-up; UI thread.
#pragma once

#include "framework/async/one_shot_gate.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "framework/storage/json_file_store.h"
#include "engine/style/layer_style_preset.h"

#include <memory>
#include <vector>

namespace vd {

class PreferenceStore;

class LayerStyleLibrary : public ChangeNotifier {
  public:
    // The process's library: the one installed, else one without the older version's list.
    static LayerStyleLibrary& instance();
    static void install(std::shared_ptr<LayerStyleLibrary> library);

    // preferences (may be null) holds the older version's list.
    explicit LayerStyleLibrary(std::shared_ptr<PreferenceStore> preferences);

    const std::vector<LayerStylePreset>& presets() const { return _presets; }
    bool isLoaded() const { return _loaded.isOpen(); }

    // The first call reads the store; every call completes once it has been read. Listeners
    // hear of the load even when nothing was read.
    Task<void> load();

    static std::vector<LayerStylePreset> parse(const Json& library);

  private:
    Task<void> read();

    std::shared_ptr<PreferenceStore> _preferences;
    JsonFileStore _store;
    std::vector<LayerStylePreset> _presets;
    bool _loading = false;
    OneShotGate _loaded;
};

}  // namespace vd
