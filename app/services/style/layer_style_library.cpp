/*
 * Keeps the layer style presets read from a JSON store and provides one shared library to the
 * process. The first load() runs read(); calls made meanwhile park their coroutine in a waiter
 * list, and later ones return at once. When the read ends, well or badly, the library counts as
 * loaded, the waiters resume and then the listeners are told.
 */
#include "services/style/layer_style_library.h"

#include "framework/prefs/preference_store.h"

#include <algorithm>
#include <utility>

namespace vd {
namespace {

std::shared_ptr<LayerStyleLibrary>& installedStyles() {
    static std::shared_ptr<LayerStyleLibrary> library;
    return library;
}

}  // namespace

class LayerStyleLibrary::LoadAwaiter {
  public:
    explicit LoadAwaiter(LayerStyleLibrary& library) : _library(library) {}
    bool await_ready() const noexcept { return _library._loaded; }
    void await_suspend(std::coroutine_handle<> handle) { _library._waiters.push_back(handle); }
    void await_resume() const noexcept {}

  private:
    LayerStyleLibrary& _library;
};

// Without an installed library, one with no preference store is made on first use. The reference
// does not own it: after install() the previous library lives only while someone else holds it.
LayerStyleLibrary& LayerStyleLibrary::instance() {
    std::shared_ptr<LayerStyleLibrary>& library = installedStyles();
    if (!library) library = std::make_shared<LayerStyleLibrary>(nullptr);
    return *library;
}

void LayerStyleLibrary::install(std::shared_ptr<LayerStyleLibrary> library) {
    installedStyles() = std::move(library);
}

// The store is given the member's pointer because the parameter has already been moved from.
LayerStyleLibrary::LayerStyleLibrary(std::shared_ptr<PreferenceStore> preferences)
    : _preferences(std::move(preferences)),
      _store(JsonFileStore::legacyJsonList("styles", "library.json", _preferences.get(), "tessaryn_layer_styles",
                                           "styles")) {}

// Anything but an object with a "styles" array gives an empty list. Entries that do not parse are
// skipped, and the first of a repeated id wins: a, b, a gives a, b.
std::vector<LayerStylePreset> LayerStyleLibrary::parse(const Json& library) {
    std::vector<LayerStylePreset> presets;
    const auto list = library.is_object() ? library.find("styles") : library.end();
    if (!library.is_object() || list == library.end() || !list->is_array()) return presets;
    for (const Json& element : *list) {
        std::optional<LayerStylePreset> preset = LayerStylePreset::fromJson(element);
        if (!preset) continue;
        if (std::none_of(presets.begin(), presets.end(),
                         [&](const LayerStylePreset& held) { return held.id == preset->id; }))
            presets.push_back(std::move(*preset));
    }
    return presets;
}

Task<void> LayerStyleLibrary::load() {
    if (_loaded) co_return;
    if (_loading) {
        co_await LoadAwaiter(*this);
        co_return;
    }
    _loading = true;
    co_await read();
}

Task<void> LayerStyleLibrary::read() {
    try {
        const JsonStoreRead stored = co_await _store.read();
        if (stored.json) _presets = parse(*stored.json);
    } catch (const std::exception&) {
        // The store has logged why; the library stays empty.
    }
    // Set before the waiters resume, so one that calls load() again returns at once. It is also
    // set after a failed read, which is therefore not retried.
    _loaded = true;
    // The list is emptied before the first resume, so code run by a waiter never touches the list
    // being walked.
    for (const std::coroutine_handle<> waiter : std::exchange(_waiters, {})) waiter.resume();
    notifyListeners();
}

}  // namespace vd
