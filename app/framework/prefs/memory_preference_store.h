// A preference store held in memory, keeping each value's type (for tests).
#pragma once

#include "framework/prefs/preference_store.h"

#include <map>

namespace vd {

class MemoryPreferenceStore : public PreferenceStore {
  public:
    void remove(const std::string& key) override { _values.erase(key); }
    bool contains(const std::string& key) const override { return _values.contains(key); }
    std::vector<std::string> keys() const override;

  protected:
    std::optional<PreferenceValue> load(const std::string& key) const override;
    void store(const std::string& key, const PreferenceValue& value) override { _values[key] = value; }

  private:
    std::map<std::string, PreferenceValue> _values;
};

}  // namespace vd
