// The user's saved text styles: "text_styles/library.json" in the application data folder, an
// object whose `styles` list holds presets in the catalog's text style format. The file comes
// from outside: whatever it holds, loading keeps only usable presets, each id once.
#pragma once

#include "framework/async/one_shot_gate.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "framework/values/json.h"
#include "services/catalog/text_style_preset.h"
#include "framework/storage/json_file_store.h"

#include <vector>

namespace vd {

class UserTextStyleLibrary : public ChangeNotifier {
  public:
    static UserTextStyleLibrary& instance();

    UserTextStyleLibrary();

    // In file order; empty until loaded.
    const std::vector<TextStylePreset>& presets() const { return _presets; }
    bool isLoaded() const { return _loaded.isOpen(); }

    // The first call reads the file; every call completes once it has been read. Listeners
    // hear of the load even when nothing was read.
    Task<void> load();

    // The presets of a library file's object: elements that are no object or that the preset
    // reader refuses are skipped, and so is a preset whose id came earlier.
    static std::vector<TextStylePreset> parse(const Json& library);

  private:

    Task<void> read();

    JsonFileStore _store;
    std::vector<TextStylePreset> _presets;
    bool _loading = false;
    OneShotGate _loaded;
};

}  // namespace vd
