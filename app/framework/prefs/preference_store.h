// Plain user settings by key (keys begin "tessaryn_"), read back with the exact-conversion
// rule of preference_value.h: a read of the wrong kind gives nothing rather than a guess.
#pragma once

#include "framework/prefs/preference_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    std::optional<bool> getBool(const std::string& key) const;
    std::optional<std::int64_t> getInt(const std::string& key) const;
    std::optional<double> getDouble(const std::string& key) const;
    std::optional<std::string> getString(const std::string& key) const;
    std::optional<std::vector<std::string>> getStringList(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void setStringList(const std::string& key, const std::vector<std::string>& value);

    virtual void remove(const std::string& key) = 0;
    virtual bool contains(const std::string& key) const = 0;
    virtual std::vector<std::string> keys() const = 0;

  protected:
    virtual std::optional<PreferenceValue> load(const std::string& key) const = 0;
    virtual void store(const std::string& key, const PreferenceValue& value) = 0;
};

}  // namespace vd
