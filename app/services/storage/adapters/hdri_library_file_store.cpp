/*
 * Passes each library store call on to the JSON file store, repacking what it read, resolved flag
 * included, into the library's own type.
 */
#include "services/storage/adapters/hdri_library_file_store.h"

namespace vd {

Task<HdriStoreRead> HdriLibraryFileStore::read() {
    JsonStoreRead answer = co_await _store.read();
    co_return HdriStoreRead{std::move(answer.json), answer.resolved};
}

Task<void> HdriLibraryFileStore::write(Json json) {
    co_await _store.write(std::move(json));
}

Task<std::filesystem::path> HdriLibraryFileStore::assetDirectory() {
    co_return co_await _store.assetDirectory();
}

}  // namespace vd
