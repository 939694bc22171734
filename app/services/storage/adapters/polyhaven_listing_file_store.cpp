/*
 * Forwards the listing's reads and writes to a JsonFileStore, whose folder and file are cut from
 * the relative path once, at construction.
 */
#include "services/storage/adapters/polyhaven_listing_file_store.h"

#include <stdexcept>

namespace vd {
namespace {

std::pair<std::string, std::string> splitRelative(const std::string& relativePath) {
    // Cuts at the first slash: "polyhaven/a.json" gives "polyhaven" and "a.json". A later slash
    // would stay in the file part, and a path without one throws, so no store is built.
    const size_t slash = relativePath.find('/');
    if (slash == std::string::npos) throw std::invalid_argument("not a folder and a file: " + relativePath);
    return {relativePath.substr(0, slash), relativePath.substr(slash + 1)};
}

JsonFileStore storeAt(const std::string& relativePath) {
    auto [folder, file] = splitRelative(relativePath);
    return JsonFileStore(std::move(folder), std::move(file));
}

}  // namespace

PolyHavenListingFileStore::PolyHavenListingFileStore(const std::string& relativePath) : _store(storeAt(relativePath)) {}

Task<PolyHavenListingRead> PolyHavenListingFileStore::read() {
    JsonStoreRead answer = co_await _store.read();
    // A copy that exists but cannot be read is kept for a person to look at.
    co_return PolyHavenListingRead{std::move(answer.json), answer.resolved};
}

Task<void> PolyHavenListingFileStore::write(Json json) {
    co_await _store.write(std::move(json));
}

}  // namespace vd
