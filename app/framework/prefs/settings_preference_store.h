// Preferences in an INI file through QSettings, keys in the [General] section as given.
// INI keeps text only, so values are written in forms the text rules of preference_value.h
// read back as the same type: true/false, decimal ints, doubles with a point or an exponent.
// The file is judged before QSettings reads or writes it (keepSettingsFilesSound).
#pragma once

#include "framework/prefs/preference_store.h"

#include <QString>

#include <memory>

class QSettings;

namespace vd {

class SettingsPreferenceStore : public PreferenceStore {
  public:
    // The user's file: $XDG_CONFIG_HOME/Vireldeck/Vireldeck.ini.
    SettingsPreferenceStore();
    explicit SettingsPreferenceStore(const QString& iniPath);
    ~SettingsPreferenceStore() override;

    QString fileName() const;

    void remove(const std::string& key) override;
    bool contains(const std::string& key) const override;
    std::vector<std::string> keys() const override;

  protected:
    std::optional<PreferenceValue> load(const std::string& key) const override;
    void store(const std::string& key, const PreferenceValue& value) override;

  private:
    void save();

    std::unique_ptr<QSettings> _settings;
};

// Sets the INI file and QSettings's lock file beside it aside, with a log line, when either is no
// regular file or is larger than its cap; a sound or missing one stays.
void keepSettingsFilesSound(const QString& iniPath);

}  // namespace vd
