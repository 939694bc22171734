// The LUTs the user brought in: their pictures in the data folder's "user_luts", listed by the
// index "library.json". Projects carry the pictures they use; opening one keeps them here, in
// memory beside the library (never written into it nor listed), so grading and the next save find
// them. UI thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "engine/project_archive/project_side_stores.h"
#include "framework/storage/json_file_store.h"

#include <coroutine>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class PreferenceStore;

struct UserLut {
    std::string id;
    std::string name;
    bool operator==(const UserLut&) const = default;
};

class UserLutLibrary : public ChangeNotifier, public UserLutSource {
  public:
    // The largest LUT picture read back.
    static constexpr std::int64_t kMaxLutBytes = std::int64_t{64} << 20;

    // preferences (may be null) holds the list older versions kept.
    explicit UserLutLibrary(std::shared_ptr<PreferenceStore> preferences);

    // "user_" and 1 to 120 letters, digits, "_" or "-": the one test that tells a user LUT from
    // a built-in one.
    static bool isUserLut(std::string_view id);

    // The entries of an index {"luts": [...]}, in order: an entry without a text id and name, with
    // an id that is not a user LUT id, or repeating an earlier id is left out (a member of the
    // wrong type is logged).
    static std::vector<UserLut> parseIndex(const Json& index);

    // Reads the index the first time; every later call ends when that read has.
    Task<void> load();
    bool loaded() const { return _loaded; }
    const std::vector<UserLut>& luts() const { return _luts; }

    // The picture of a listed user LUT, when its file exists.
    std::optional<std::filesystem::path> fileForId(std::string_view id) const;
    // The picture's bytes, read whole (at most kMaxLutBytes), else those a project brought; none
    // when neither has the id or the read fails (logged).
    std::optional<std::string> bytesFor(std::string_view id) const override;
    std::optional<std::string> nameFor(std::string_view id) const override;
    // Keeps a project's LUT (checked by the project reader) in memory; a LUT of the library or
    // one kept before stays as it is. Throws std::invalid_argument "Invalid user LUT id: "<id>""
    // for a bad id.
    void restoreFromBytes(const std::string& id, const std::string& name, const std::string& bytes) override;

  private:
    class LoadAwaiter;
    Task<void> readIndex();
    static std::filesystem::path folder();

    std::shared_ptr<PreferenceStore> _preferences;
    JsonFileStore _store;
    std::vector<UserLut> _luts;
    // Brought by opened projects: id to name and bytes.
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> _projectLuts;
    bool _loading = false;
    bool _loaded = false;
    std::vector<std::coroutine_handle<>> _loadWaiters;
};

}  // namespace vd
