// The user's saved gradients, kept in the JSON file gradients/library.json.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "framework/values/json.h"
#include "core/fill/gradient_fill.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct GradientLibraryEntry {
    std::string id;
    std::string name;
    GradientFill gradient;
    // The ramp's map as the stock library writes it, carried through unchanged; none without one.
    std::shared_ptr<const Json> ramp;

    bool operator==(const GradientLibraryEntry&) const;
    Json toJson() const;
    // None unless "id" is text and "gradient" reads as a gradient of at least two stops.
    static std::optional<GradientLibraryEntry> fromJson(const Json& value);
};

// Where the library file is read and written; the project storage's JSON file store fills it.
struct GradientLibraryStorage {
    // Null when there is no file yet.
    std::function<Task<Json>()> read;
    std::function<Task<void>(Json)> write;
};

// The storage the library provider uses; none by default, the application supplies the file.
extern const Provider<GradientLibraryStorage> gradientLibraryStorageProvider;

class GradientLibraryNotifier : public Notifier<std::vector<GradientLibraryEntry>> {
  public:
    // Takes its storage from gradientLibraryStorageProvider when built.
    GradientLibraryNotifier() = default;
    explicit GradientLibraryNotifier(GradientLibraryStorage storage);
    ~GradientLibraryNotifier() override;

    std::vector<GradientLibraryEntry> build(Ref& ref) override;
    // Stored as a linear gradient with the given stops; answers the new id.
    std::string add(const GradientFill& gradient);
    void remove(const std::string& id);

    // The load started by build, for callers that wait on it.
    bool loading() const { return !_loaded->done; }
    // True while a write of the file is in flight or wanted.
    bool saving() const { return _save->running; }

  private:
    struct LoadState {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct SaveState {
        bool running = false;
        bool wanted = false;
    };
    Task<void> load();
    // Writes run one after another, each with the list as it is when it starts, so the last
    // state always lands last; changes made while a write runs are folded into one more.
    void requestSave();
    Task<void> saveLoop();

    std::optional<GradientLibraryStorage> _storage;
    std::shared_ptr<SaveState> _save = std::make_shared<SaveState>();
    std::shared_ptr<LoadState> _loaded = std::make_shared<LoadState>();
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    int _counter = 0;
    bool _started = false;
    bool _inBuild = false;
    std::vector<GradientLibraryEntry> _loadedInBuild;
};

extern const NotifierProvider<GradientLibraryNotifier> gradientLibraryProvider;

}  // namespace vd
