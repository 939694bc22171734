/*
 * Turns an element description into a local file, and on request into its bytes. The name is
 * derived first, the blob cache then supplies the file under that name, and assetBytes() builds on
 * assetFile() and reads the result. Refused names, missing files and failed reads end in an empty
 * optional.
 */
#include "services/elements/element_asset_store.h"

#include "framework/io/outside_file.h"
#include "services/storage/verified_blob_cache.h"
#include "services/stock/safe_file_id.h"

#include <exception>
#include <filesystem>
#include <string>
#include <variant>

namespace vd {

ElementAssetStore::ElementAssetStore(std::shared_ptr<VerifiedBlobCache> cache)
    : _cache(cache ? std::move(cache) : std::make_shared<VerifiedBlobCache>("elements")) {}

std::optional<std::string> ElementAssetStore::fileNameFor(const ElementAssetInfo& info) {
    if (!isSafeFileId(info.id)) return std::nullopt;
    // For id "abc", extension "svg" and a digest starting 0123456789abcdef this gives
    // "abc-0123456789ab.svg". A digest that differs in those 12 digits gets a file of its own.
    std::string name = info.id + "-" + info.asset.sha256.substr(0, 12) + "." + info.extension();
    // Checked on the finished name, because the digest and extension were added after the id was
    // tested.
    if (!staysInFolder("assets", name)) return std::nullopt;
    return name;
}

Task<std::optional<std::filesystem::path>> ElementAssetStore::assetFile(ElementAssetInfo info) {
    const std::optional<std::string> name = fileNameFor(info);
    if (!name) co_return std::nullopt;
    Task<std::optional<std::filesystem::path>> ensuring =
        _cache->ensureFile(info.asset.bytes, info.asset.sha256, "assets", kMaxBytes, *name,
                           QUrl(QString::fromStdString(info.asset.url)));
    co_return co_await ensuring;
}

Task<std::optional<QByteArray>> ElementAssetStore::assetBytes(ElementAssetInfo info) {
    Task<std::optional<std::filesystem::path>> finding = assetFile(std::move(info));
    const std::optional<std::filesystem::path> file = co_await finding;
    if (!file) co_return std::nullopt;
    // Opened without waiting on whatever took the file's place since it was verified.
    OutsideFileOpen opened = openOutsideFile(std::filesystem::absolute(*file), kMaxBytes);
    // The size limit applies again here, as the file is opened anew by path.
    if (!std::holds_alternative<OutsideFile>(opened)) co_return std::nullopt;
    try {
        const std::string bytes = std::get<OutsideFile>(opened).readAll();
        // QByteArray copies the data, so the local string may go when the coroutine ends.
        co_return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

}  // namespace vd
