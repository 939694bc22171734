#include "services/showcase/asset_store/showcase_asset_index.h"

#include "framework/io/atomic_file_write.h"
#include "framework/io/own_file_read.h"
#include "framework/logging/log.h"
#include "framework/values/json_nesting.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace vd {
namespace {

constexpr const char* kIndexLogTag = "[showcase]";
// An index nests two levels; more is no index.
constexpr int kMaxIndexNesting = 8;

std::optional<Json> parsedIndex(const std::string& text) {
    if (!jsonNestingWithin(text, kMaxIndexNesting)) return std::nullopt;
    Json index = Json::parse(text, nullptr, false);
    if (!index.is_object()) return std::nullopt;
    return index;
}

}  // namespace

Json readShowcaseAssetIndex(const std::filesystem::path& file) {
    // A pipe, a device or a file past the cap is set aside here, with its log line.
    const OwnFileRead read = readOwnFile(file, kMaxShowcaseAssetIndexBytes, kIndexLogTag);
    if (read.status == OwnFileStatus::unreadable)
        logWarning(kIndexLogTag, read.problem + " - starting with an empty index");
    if (read.status != OwnFileStatus::sound) return Json::object();
    if (std::optional<Json> index = parsedIndex(read.bytes)) return std::move(*index);
    const std::string problem = file.string() + " is no index";
    if (const std::optional<std::filesystem::path> aside = setOwnFileAside(file))
        logWarning(kIndexLogTag, problem + " - set aside as " + aside->string() + ", starting without it");
    else
        logWarning(kIndexLogTag, problem + " and could not be set aside - starting with an empty index");
    return Json::object();
}

void rememberInShowcaseAssetIndex(const std::filesystem::path& file, const std::string& id, const std::string& name,
                                  std::int64_t bytes) {
    Json index = readShowcaseAssetIndex(file);
    index[id] = Json{{"name", name}, {"bytes", bytes}};
    const std::string text = index.dump();
    // What is written must read back: past the cap it would be set aside at the next read.
    if (static_cast<std::int64_t>(text.size()) > kMaxShowcaseAssetIndexBytes)
        throw std::length_error(file.string() + ": " + std::to_string(text.size()) + " bytes are more than the " +
                                std::to_string(kMaxShowcaseAssetIndexBytes) + " an index may hold - not written");
    writeFileAtomically(file, text);
}

}  // namespace vd
