/*
 * Each typed read fetches the raw value through the subclass's load() and passes it to the
 * matching conversion; each typed write wraps its argument in a PreferenceValue for store().
 * Nothing is cached here, so a subclass supplies only the storage.
 */
#include "framework/prefs/preference_store.h"

namespace vd {

namespace {

template <typename T, typename Convert>
std::optional<T> readAs(const std::optional<PreferenceValue>& stored, Convert convert) {
    // A missing key skips the conversion, so callers get the same nullopt for an absent key and a
    // value of the wrong kind.
    return stored ? convert(*stored) : std::nullopt;
}

}  // namespace

std::optional<bool> PreferenceStore::getBool(const std::string& key) const {
    return readAs<bool>(load(key), preferenceAsBool);
}

std::optional<std::int64_t> PreferenceStore::getInt(const std::string& key) const {
    return readAs<std::int64_t>(load(key), preferenceAsInt);
}

std::optional<double> PreferenceStore::getDouble(const std::string& key) const {
    return readAs<double>(load(key), preferenceAsDouble);
}

std::optional<std::string> PreferenceStore::getString(const std::string& key) const {
    return readAs<std::string>(load(key), preferenceAsString);
}

std::optional<std::vector<std::string>> PreferenceStore::getStringList(const std::string& key) const {
    return readAs<std::vector<std::string>>(load(key), preferenceAsStringList);
}

void PreferenceStore::setBool(const std::string& key, bool value) {
    store(key, value);
}
void PreferenceStore::setInt(const std::string& key, std::int64_t value) {
    // The parameter's type picks the variant alternative: 1 stays an integer here, while setDouble
    // stores it as 1.0.
    store(key, value);
}
void PreferenceStore::setDouble(const std::string& key, double value) {
    store(key, value);
}
void PreferenceStore::setString(const std::string& key, const std::string& value) {
    store(key, value);
}
void PreferenceStore::setStringList(const std::string& key, const std::vector<std::string>& value) {
    store(key, value);
}

}  // namespace vd
