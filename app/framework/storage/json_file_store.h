// One JSON object kept in one file of the application data directory. The store never
// overwrites or deletes what it has not read: every write keeps the previous file as
// "<file>.bak" and replaces the file in one rename, a damaged file falls back to the backup,
// and a value an older version kept in the preference store is taken over once. A copy that is
// no regular file or is larger than kMaxStateFileBytes is set aside (own_file_read.h) and counts
// as absent.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vd {

class PreferenceStore;
struct OwnFileRead;

struct JsonStoreRead {
    // The stored object; none when there is none or none is readable.
    std::optional<Json> json;
    // The answer came (or would have come) from the preference store.
    bool fromLegacy = false;
    // The answer reflects what is stored, so a cleaned version may be written back.
    bool resolved = false;
};

class JsonFileStore {
  public:
    // Builds the object from the preference store itself; throws when the value is unusable.
    using LegacyReader = std::function<std::optional<Json>(const PreferenceStore&)>;

    // preferences may be null when there is no legacy source. folder and fileName must be
    // plain names (std::invalid_argument otherwise).
    JsonFileStore(std::string folder, std::string fileName, PreferenceStore* preferences = nullptr,
                  std::string legacyKey = {}, LegacyReader legacyReader = {});

    // A store whose legacy value is the JSON text of a list, taken over under listKey.
    static JsonFileStore legacyJsonList(std::string folder, std::string fileName, PreferenceStore* preferences,
                                        std::string legacyKey, std::string listKey);

    Task<JsonStoreRead> read();
    // Refused (logged, nothing changed) until a read found the stored data; throws when the
    // write itself fails.
    Task<void> write(Json json);
    // For a value the user has just chosen: written even when the stored copy could not be
    // read, which is then kept as the backup copy.
    Task<void> replace(Json json);
    Task<void> clear();
    // The store's folder, created when missing, for files that belong beside the JSON.
    Task<std::filesystem::path> assetDirectory();

    bool loaded() const { return _loaded; }
    const std::string& fileName() const { return _fileName; }

    // Completes when no write of any store is in flight.
    static Task<void> settle();

  private:
    JsonStoreRead readNow();
    void writeNow(const Json& json);
    void clearNow();
    std::filesystem::path filePath() const;
    bool hasLegacy() const { return !_legacyKey.empty() || static_cast<bool>(_legacyReader); }
    // The legacy value and whether it could be read.
    std::pair<std::optional<Json>, bool> legacy() const;
    // The object a copy holds; none (logged) when it holds none or could not be read.
    std::optional<Json> parseCopy(const std::filesystem::path& path, const OwnFileRead& copy) const;

    std::string _folder;
    std::string _fileName;
    PreferenceStore* _preferences;
    std::string _legacyKey;
    LegacyReader _legacyReader;
    bool _loaded = false;
};

}  // namespace vd
