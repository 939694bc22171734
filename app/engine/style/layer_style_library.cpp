/*
 * Holds the one shared style library and reads its presets from stored JSON. Installing a library
 * replaces the shared one, so references obtained earlier from instance() should not be kept
 * across an install.
 */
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
    // Without an installed library, an instance with null preferences is created on first use and
    // stays until install replaces it.
    if (!library) library = std::make_shared<LayerStyleLibrary>(nullptr);
    return *library;
}

void LayerStyleLibrary::install(std::shared_ptr<LayerStyleLibrary> library) {
    installedStyles() = std::move(library);
}

// The base is initialised before the member, so the raw pointer is taken before preferences is
// moved from.
LayerStyleLibrary::LayerStyleLibrary(std::shared_ptr<PreferenceStore> preferences)
    : StoredLibrary(JsonFileStore::legacyJsonList("styles", "library.json", preferences.get(), "tessaryn_layer_styles",
                                                  "styles")),
      _preferences(std::move(preferences)) {}

std::vector<LayerStylePreset> LayerStyleLibrary::parse(const Json& library) {
    return firstOfEachId<LayerStylePreset>(memberOf(library, "styles"), &LayerStylePreset::fromJson);
}

}  // namespace vd
