#include "state/library/gradient_library_file_storage.h"

#include "framework/storage/json_file_store.h"

#include <memory>

namespace vd {

namespace {

// Free coroutines holding the store by value: a lambda's captures would not outlive a copy.
Task<Json> readLibrary(std::shared_ptr<JsonFileStore> store) {
    JsonStoreRead answer = co_await store->read();
    co_return answer.json ? std::move(*answer.json) : Json();
}

Task<void> writeLibrary(std::shared_ptr<JsonFileStore> store, Json json) {
    co_await store->write(std::move(json));
}

}  // namespace

GradientLibraryStorage gradientLibraryFileStorage() {
    auto store = std::make_shared<JsonFileStore>("gradients", "library.json");
    GradientLibraryStorage storage;
    storage.read = [store] { return readLibrary(store); };
    storage.write = [store](Json json) { return writeLibrary(store, std::move(json)); };
    return storage;
}

}  // namespace vd
