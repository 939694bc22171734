// The user's saved gradients, kept in the JSON file gradients/library.json.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "framework/values/json.h"
#include "layers/fill/gradient_fill.h"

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

class GradientLibraryNotifier : public Notifier<std::vector<GradientLibraryEntry>> {
  public:
    explicit GradientLibraryNotifier(GradientLibraryStorage storage);
    ~GradientLibraryNotifier() override;

    std::vector<GradientLibraryEntry> build(Ref& ref) override;
    // Stored as a linear gradient with the given stops; answers the new id.
    std::string add(const GradientFill& gradient);
    void remove(const std::string& id);

    // The load started by build, for callers that wait on it.
    bool loading() const { return !_loaded->done; }

  private:
    struct LoadState {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    Task<void> load();
    Task<void> save();

    GradientLibraryStorage _storage;
    std::shared_ptr<LoadState> _loaded = std::make_shared<LoadState>();
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    int _counter = 0;
    bool _started = false;
};

}  // namespace vd
