// The recently used screen media (pictures and videos put on a screen) and icons (pictures used
// as the app icon or as decoy icons), newest first, kept in showcase/recent_media.json.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"
#include "framework/storage/json_file_store.h"

#include <memory>
#include <string>
#include <vector>

namespace vd {

enum class ShowcaseRecentKind { screen, icon };

struct ShowcaseRecentMedia {
    static constexpr size_t kMaxEntries = 8;

    std::vector<std::string> screen{};
    std::vector<std::string> icons{};

    const std::vector<std::string>& list(ShowcaseRecentKind kind) const {
        return kind == ShowcaseRecentKind::screen ? screen : icons;
    }
    ShowcaseRecentMedia withList(ShowcaseRecentKind kind, std::vector<std::string> entries) const;

    bool operator==(const ShowcaseRecentMedia&) const = default;
    size_t hash() const;

    // {"screen": [...], "icons": [...]}, both always written.
    Json toJson() const;
    // A member that is not an array is an empty list; only non-empty texts are kept.
    static ShowcaseRecentMedia fromJson(const Json& json);
};

// path first, then the other entries in their order, at most 8.
std::vector<std::string> showcaseRecentWith(const std::vector<std::string>& list, const std::string& path);

// Holds the recent media: starts empty, takes the stored lists once read (entries added before
// that stay on top) and saves the whole value after every addition, never before the read.
class ShowcaseRecentMediaNotifier {
  public:
    explicit ShowcaseRecentMediaNotifier(
        std::unique_ptr<JsonFileStore> store = std::make_unique<JsonFileStore>("showcase", "recent_media.json"));

    // Starts reading the file; answers the empty value at once.
    ~ShowcaseRecentMediaNotifier();
    ShowcaseRecentMediaNotifier(const ShowcaseRecentMediaNotifier&) = delete;
    ShowcaseRecentMediaNotifier& operator=(const ShowcaseRecentMediaNotifier&) = delete;

    ShowcaseRecentMedia build();
    void add(ShowcaseRecentKind kind, const std::string& path);

    const ShowcaseRecentMedia& state() const;
    // Tests: waits for the load and every save started so far.
    Task<void> settled();

    // The store, the lists and the load and save order: kept alive by a read or write still
    // running after the holder is gone.
    struct Shared;

  private:
    std::shared_ptr<Shared> _shared;
};

}  // namespace vd
