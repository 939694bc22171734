// The holder of the application preferences. The preference-store values are the first state
// (the store answers at once); the three JSON stores and the logo files follow a moment later.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "framework/storage/json_file_store.h"
#include "state/preferences/app_preferences.h"
#include "state/preferences/load_gate.h"

#include <memory>
#include <optional>
#include <string>

namespace vd {

class PreferenceStore;

class AppPreferencesNotifier : public Notifier<AppPreferences> {
  public:
    AppPreferencesNotifier();
    ~AppPreferencesNotifier() override;

    AppPreferences build(Ref& ref) override;

    // Publishes a changed value, then stores it; the same value stores nothing. Turning
    // sharing on identifies the signed-in account, turning it off drops queued events.
    Task<void> setShareUsageData(bool value);
    Task<void> toggleShareUsageData();
    Task<void> setMcpAutoStart(bool value);

    // The user's projects folder; none clears it. A choice made after the stored one could not
    // be read replaces it (the unreadable file stays as the backup copy).
    Task<void> setProjectsFolder(std::optional<std::string> path);
    // Publishes and stores the library; refused until the stored library has been read, so a
    // library that failed to load is never replaced by defaults. No kits clear the store.
    Task<void> setBrandKits(StoredBrandKits kits);

    // Completes when the JSON stores have been read (or failed to be).
    Task<void> loaded() const { return _loaded.wait(); }

  private:
    Task<void> loadStores();
    Task<void> loadProjectsFolder();
    Task<void> loadWatermarkPreset();
    Task<void> loadBrandKits();
    Task<void> saveBrandKits(StoredBrandKits kits);

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::shared_ptr<PreferenceStore> _preferences;
    PreferenceCodecs _codecs;
    std::unique_ptr<JsonFileStore> _projectsStore;
    std::unique_ptr<JsonFileStore> _watermarkStore;
    std::unique_ptr<JsonFileStore> _brandStore;
    bool _projectsReadFailed = false;
    LoadGate _loaded;
    bool _started = false;
};

extern const NotifierProvider<AppPreferencesNotifier> appPreferencesProvider;

}  // namespace vd
