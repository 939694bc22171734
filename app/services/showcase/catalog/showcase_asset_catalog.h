// The Showcase asset catalog: every device, environment, backdrop and prop a scene can be built
// from, by id in catalog order. Immutable; a newer catalog replaces the whole object.
#pragma once

#include "services/showcase/scene/showcase_catalog_entry.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vd {

class ShowcaseAssetCatalog {
  public:
    // The shipped catalog, relative to the assets folder.
    static constexpr const char* kBundledAsset = "appicon_showcase/catalog.json";

    ShowcaseAssetCatalog() = default;
    // A later entry with an id already present replaces the earlier one in its position.
    explicit ShowcaseAssetCatalog(std::vector<ShowcaseCatalogEntry> entries);

    // The shipped catalog; throws when the file is missing or malformed.
    static ShowcaseAssetCatalog bundled();
    static ShowcaseAssetCatalog bundledFrom(const QString& path);
    // The rows that pass; throws nlohmann::json::parse_error on malformed text.
    static ShowcaseAssetCatalog parse(std::string_view text);
    // How deeply a catalog may nest: its entries are a few levels down.
    static constexpr int kMaxCatalogNesting = 32;

    // `other` laid over this one; the rows whose models ship inside the application stay.
    ShowcaseAssetCatalog overlaidWith(const ShowcaseAssetCatalog& other) const;

    // Plain vectors rather than views: clang 14 cannot compile libstdc++ 12's range adaptors.
    std::vector<ShowcaseCatalogEntry> ofKind(ShowcaseAssetKind kind) const;
    // The devices a preset may name: every device but the "laptop" alias.
    std::vector<ShowcaseCatalogEntry> devicesForEdition() const;

    const ShowcaseCatalogEntry* operator[](const std::string& id) const;
    const std::vector<ShowcaseCatalogEntry>& entries() const { return _entries; }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

  private:
    std::vector<ShowcaseCatalogEntry> _entries;
    std::unordered_map<std::string, size_t> _index;
};

}  // namespace vd
