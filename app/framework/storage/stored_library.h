// A library of entries kept as one JSON object in a JsonFileStore and read once. The first load
// reads the store; every load completes once it has been read, and listeners hear of the load
// even when nothing was read (a store that failed has logged why; the library then stays empty).
// Library parses the stored object with its static `parse`. UI thread.
#pragma once

#include "framework/async/one_shot_gate.h"
#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "framework/storage/json_file_store.h"
#include "framework/values/json.h"

#include <exception>
#include <utility>
#include <vector>

namespace vd {

template <typename Library, typename Item>
class StoredLibrary : public ChangeNotifier {
  public:
    bool isLoaded() const { return _loaded.isOpen(); }

    Task<void> load() {
        if (!_loading) {
            _loading = true;
            co_await read();
        }
        co_await _loaded;
    }

  protected:
    explicit StoredLibrary(JsonFileStore store) : _store(std::move(store)) {}

    // In the stored order; empty until loaded.
    const std::vector<Item>& entries() const { return _entries; }
    // Whether the read reflected what is stored.
    bool resolved() const { return _resolved; }

  private:
    Task<void> read() {
        try {
            const JsonStoreRead stored = co_await _store.read();
            _resolved = stored.resolved;
            if (stored.json) _entries = Library::parse(*stored.json);
        } catch (const std::exception&) {
            // The store has logged why; the library stays empty.
        }
        _loaded.open();
        notifyListeners();
    }

    JsonFileStore _store;
    std::vector<Item> _entries;
    bool _loading = false;
    bool _resolved = false;
    OneShotGate _loaded;
};

}  // namespace vd
