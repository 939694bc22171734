/*
 * Holds the catalog's entries in a vector for order, with a map from id to position for lookup.
 * Text becomes entries in parse, and every catalog with entries is built by the constructor, which
 * alone settles duplicates. Overlaying relies on that: it lists rows in rising priority and lets
 * the last one win.
 */
#include "services/showcase/catalog/showcase_asset_catalog.h"

#include "framework/assets/asset_paths.h"
#include "framework/values/json_nesting.h"
#include "services/showcase/catalog/showcase_catalog_row.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace vd {

ShowcaseAssetCatalog::ShowcaseAssetCatalog(std::vector<ShowcaseCatalogEntry> entries) {
    _entries.reserve(entries.size());
    for (ShowcaseCatalogEntry& entry : entries) {
        // The index stores positions rather than pointers, since they stay right while the vector
        // grows. A replaced entry keeps its position, so [a, b, a'] becomes [a', b].
        if (const auto it = _index.find(entry.id); it != _index.end()) {
            _entries[it->second] = std::move(entry);
        } else {
            _index.emplace(entry.id, _entries.size());
            _entries.push_back(std::move(entry));
        }
    }
}

ShowcaseAssetCatalog ShowcaseAssetCatalog::bundled() {
    return bundledFrom(assetPath(QString::fromUtf8(kBundledAsset)));
}

ShowcaseAssetCatalog ShowcaseAssetCatalog::bundledFrom(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the shipped Showcase catalog " + path.toStdString());
    const QByteArray bytes = file.readAll();
    return parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Rows that do not decode are skipped one by one. Valid JSON without an "assets" object gives an
// empty catalog rather than an error, so callers that need entries have to check for that.
ShowcaseAssetCatalog ShowcaseAssetCatalog::parse(std::string_view text) {
    // Entries nest a few levels; a served catalog nested far deeper is refused before parsing.
    if (!jsonNestingWithin(text, kMaxCatalogNesting)) throw std::runtime_error("the Showcase catalog nests too deeply");
    const Json document = Json::parse(text);
    std::vector<ShowcaseCatalogEntry> entries;
    if (document.is_object()) {
        const auto assets = document.find("assets");
        if (assets != document.end() && assets->is_object()) {
            for (const auto& [id, row] : assets->items())
                if (std::optional<ShowcaseCatalogEntry> entry = showcaseCatalogEntryFromJson(id, row))
                    entries.push_back(std::move(*entry));
        }
    }
    return ShowcaseAssetCatalog(std::move(entries));
}

// Own rows come first, then the other catalog's, then the shipped rows again so that they win.
// Laying [mac', c] over [a, mac], with mac a shipped row, gives [a, mac, c]. A shipped id that
// this catalog lacks is not restored, and the other's row stands.
ShowcaseAssetCatalog ShowcaseAssetCatalog::overlaidWith(const ShowcaseAssetCatalog& other) const {
    std::vector<ShowcaseCatalogEntry> merged = _entries;
    merged.insert(merged.end(), other._entries.begin(), other._entries.end());
    // Models of these rows ship inside the application, so a served row never replaces them.
    for (const char* kept : {"macbook_pro", "prop_split_basalt"})
        if (const ShowcaseCatalogEntry* shipped = (*this)[kept]) merged.push_back(*shipped);
    return ShowcaseAssetCatalog(std::move(merged));
}

// The pointer leads into this catalog's own vector, so it must not be used after the catalog is
// destroyed or assigned over. An unknown id gives null.
const ShowcaseCatalogEntry* ShowcaseAssetCatalog::operator[](const std::string& id) const {
    const auto it = _index.find(id);
    return it == _index.end() ? nullptr : &_entries[it->second];
}

// The rows are copies in catalog order and may outlive the catalog.
std::vector<ShowcaseCatalogEntry> ShowcaseAssetCatalog::ofKind(ShowcaseAssetKind kind) const {
    std::vector<ShowcaseCatalogEntry> rows;
    std::copy_if(_entries.begin(), _entries.end(), std::back_inserter(rows),
                 [kind](const ShowcaseCatalogEntry& e) { return e.kind == kind; });
    return rows;
}

std::vector<ShowcaseCatalogEntry> ShowcaseAssetCatalog::devicesForEdition() const {
    std::vector<ShowcaseCatalogEntry> rows;
    std::copy_if(_entries.begin(), _entries.end(), std::back_inserter(rows),
                 [](const ShowcaseCatalogEntry& e) { return e.kind == ShowcaseAssetKind::device && e.id != "laptop"; });
    return rows;
}

}  // namespace vd
