// What asking for a Showcase asset's file answers: the file with its catalog entry, an asset that
// cannot be had at all (shown as missing), or one that cannot be had now (shown as offline).
#pragma once

#include "services/showcase/scene/showcase_catalog_entry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace vd {

struct ShowcaseAssetResult {
    enum class Kind { ready, notFound, unreachable };
    Kind kind = Kind::unreachable;
    std::filesystem::path file{};                 // when ready
    std::optional<ShowcaseCatalogEntry> entry{};  // when ready
    // The size the file was checked at, when the store knows it: a reader takes no other.
    std::optional<std::int64_t> bytes{};

    static ShowcaseAssetResult readyAt(std::filesystem::path file, ShowcaseCatalogEntry entry,
                                       std::optional<std::int64_t> bytes = std::nullopt) {
        return {Kind::ready, std::move(file), std::move(entry), bytes};
    }
    static ShowcaseAssetResult notFound() { return {Kind::notFound}; }
    static ShowcaseAssetResult unreachable() { return {Kind::unreachable}; }

    bool ready() const { return kind == Kind::ready; }
    bool operator==(const ShowcaseAssetResult&) const = default;
};

}  // namespace vd
