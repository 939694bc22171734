#include "hdri_library_fixture.h"

#include "services/polyhaven/model/polyhaven_exception.h"

#include <QCoro/QCoroTimer>

namespace vd::test {

MemoryLibraryStore::MemoryLibraryStore() = default;

Task<HdriStoreRead> MemoryLibraryStore::read() {
    // Every operation of the store yields to the event loop, as file work does.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    co_return HdriStoreRead{json, resolved};
}

Task<void> MemoryLibraryStore::write(Json value) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    if (!resolved) co_return;
    json = std::move(value);
    ++writes;
}

Task<std::filesystem::path> MemoryLibraryStore::assetDirectory() {
    std::filesystem::create_directories(folder());
    co_return folder();
}

std::filesystem::path MemoryLibraryStore::folder() const {
    return std::filesystem::path(_root.path().toStdString()) / "hdris";
}

Task<std::optional<HdriFileRef>> FakeHdriSource::hdriFile(std::string assetId, PolyHavenResolution resolution) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    if (!files.count(assetId)) co_return std::nullopt;
    co_return HdriFileRef{"https://files.invalid/" + assetId + ".hdr", fallback.value_or(resolution)};
}

Task<QByteArray> FakeHdriSource::download(std::string url) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    ++downloads;
    if (failDownloads) throw PolyHavenException("Download failed: HTTP 503");
    const std::string id = url.substr(url.rfind('/') + 1, url.size() - url.rfind('/') - 5);
    co_return files.at(id);
}

HdriLibrary::BakeStep sizedBake() {
    return [](QByteArray bytes) -> Task<HdriBakeResult> {
        co_return HdriBakeResult{std::vector<uint8_t>(100, 1), std::vector<uint8_t>(bytes.size() - 100, 2)};
    };
}

PolyHavenAttribution asset(const std::string& id) {
    return PolyHavenAttribution{id, "Name of " + id, {"A. Author"}};
}

}  // namespace vd::test
