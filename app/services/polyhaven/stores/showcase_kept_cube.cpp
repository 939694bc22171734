#include "services/polyhaven/stores/showcase_kept_cube.h"

#include "framework/io/outside_file.h"
#include "services/showcase/asset_store/showcase_kept_copy.h"
#include "services/showcase/renderer/showcase_ktx_check.h"
#include "services/storage/sha256_digest.h"

#include <system_error>
#include <variant>

namespace vd {
namespace {

namespace fs = std::filesystem;

// The digest a kept cube's name gives; empty for the bare base name; none for another file.
std::optional<std::string> namedDigestOf(const std::string& name, const std::string& baseName) {
    if (name == baseName + ".ktx") return std::string();
    return showcaseNamedDigest(name, baseName, "ktx");
}

// The folder's copies of the cube with the digests their names give.
std::vector<std::pair<fs::path, std::string>> copiesOf(const fs::path& folder, const std::string& baseName) {
    std::error_code error;
    std::vector<std::pair<fs::path, std::string>> copies;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error))
        if (const auto digest = namedDigestOf(item.path().filename().string(), baseName))
            copies.emplace_back(item.path(), *digest);
    return copies;
}

// The copy's bytes; throws std::runtime_error with why it is not the cube it should be.
QByteArray soundCube(const fs::path& file, const std::string& digest, std::int64_t maxBytes, const char* what) {
    // The store makes no links: one at a copy's name may lead to anyone's file, and goes unread.
    const OutsideFileOpen opened = openKeptFile(file, maxBytes);
    if (const auto* refused = std::get_if<OutsideFileRefusal>(&opened)) throw std::runtime_error(refused->text);
    const std::string read = std::get<OutsideFile>(opened).readAll();
    if (!digest.empty() && !showcaseBytesMatch(read, digest))
        throw std::runtime_error("it does not hold the digest it is named by");
    QByteArray bytes(read.data(), static_cast<qsizetype>(read.size()));
    checkShowcaseKtxCube(bytes, what);
    return bytes;
}

}  // namespace

std::string showcaseCubeFileName(const std::string& baseName, const QByteArray& ktx) {
    const std::string digest = sha256Hex(std::string_view(ktx.constData(), static_cast<std::size_t>(ktx.size())));
    return baseName + "-" + digest.substr(0, 12) + ".ktx";
}

ShowcaseKeptCube findShowcaseKeptCube(const fs::path& folder, const std::string& baseName, std::int64_t maxBytes,
                                      const char* what) {
    ShowcaseKeptCube kept;
    std::error_code error;
    for (const auto& [file, digest] : copiesOf(folder, baseName)) {
        try {
            QByteArray ktx = soundCube(file, digest, maxBytes, what);
            kept.file = file;
            if (digest.empty()) {
                const fs::path named = folder / showcaseCubeFileName(baseName, ktx);
                fs::rename(file, named, error);
                if (!error) kept.file = named;
            }
            kept.ktx = std::move(ktx);
            return kept;
        } catch (const std::exception& failure) {
            kept.removed.push_back(file.filename().string() + ": " + failure.what());
            fs::remove(file, error);
        }
    }
    return kept;
}

void removeOtherShowcaseCubes(const fs::path& folder, const std::string& baseName, const std::string& keep) {
    std::error_code error;
    for (const auto& copy : copiesOf(folder, baseName))
        if (copy.first.filename() != keep) fs::remove(copy.first, error);
}

}  // namespace vd
