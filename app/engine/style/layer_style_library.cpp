#include "engine/style/layer_style_library.h"

#include "framework/prefs/preference_store.h"
#include "framework/storage/first_of_each_id.h"

#include <utility>

namespace vd {
namespace {

std::shared_ptr<LayerStyleLibrary>& installedStyles() {
    static std::shared_ptr<LayerStyleLibrary> library;
    return library;
}

}  // namespace

LayerStyleLibrary& LayerStyleLibrary::instance() {
    std::shared_ptr<LayerStyleLibrary>& library = installedStyles();
    if (!library) library = std::make_shared<LayerStyleLibrary>(nullptr);
    return *library;
}

void LayerStyleLibrary::install(std::shared_ptr<LayerStyleLibrary> library) {
    installedStyles() = std::move(library);
}

LayerStyleLibrary::LayerStyleLibrary(std::shared_ptr<PreferenceStore> preferences)
    : _preferences(std::move(preferences)),
      _store(JsonFileStore::legacyJsonList("styles", "library.json", _preferences.get(), "tessaryn_layer_styles",
                                           "styles")) {}

std::vector<LayerStylePreset> LayerStyleLibrary::parse(const Json& library) {
    return firstOfEachId<LayerStylePreset>(memberOf(library, "styles"), &LayerStylePreset::fromJson);
}

Task<void> LayerStyleLibrary::load() {
    if (!_loading) {
        _loading = true;
        co_await read();
    }
    co_await _loaded;
}

Task<void> LayerStyleLibrary::read() {
    try {
        const JsonStoreRead stored = co_await _store.read();
        if (stored.json) _presets = parse(*stored.json);
    } catch (const std::exception&) {
        // The store has logged why; the library stays empty.
    }
    _loaded.open();
    notifyListeners();
}

}  // namespace vd
