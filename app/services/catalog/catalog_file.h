// One design catalog asset file: an object with the section's `kind`, an optional
// `schemaVersion` and the rows under `items`, each an object with a non-blank `id`. Reading
// never throws: a bad file gives an empty section and a bad row is dropped, counted and logged.
#pragma once

#include "framework/values/json.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

template <typename T>
struct CatalogFile {
    std::vector<T> items;
    int dropped = 0;
};

// Reads a row's record, or none to reject it; it may throw, which drops the row with a line.
template <typename T>
using CatalogRowReader = std::function<std::optional<T>(const Json&)>;

namespace catalog_detail {
// Checks the envelope and walks the rows; `decodeRow` decodes and keeps one row, answering
// false when its reader rejects it. Answers the drop count, or none for an unusable file.
std::optional<int> walkCatalogMap(const Json& value, std::string_view kind,
                                  const std::function<bool(const Json&)>& decodeRow);
// As walkCatalogMap, after parsing the text; none (logged) when it is not JSON.
std::optional<int> walkCatalogText(std::string_view text, std::string_view kind,
                                   const std::function<bool(const Json&)>& decodeRow);

// Keeps the rows the reader accepts; walk tells how many rows it dropped, or none when the file
// is unusable.
template <typename T, typename Walk>
CatalogFile<T> collectRows(Walk walk, const CatalogRowReader<T>& reader) {
    CatalogFile<T> file;
    const std::optional<int> dropped = walk([&](const Json& row) {
        std::optional<T> record = reader(row);
        if (!record) return false;
        file.items.push_back(std::move(*record));
        return true;
    });
    if (!dropped) return {};
    file.dropped = *dropped;
    return file;
}

}  // namespace catalog_detail

// The decoded rows of a file's value, in order; empty when the file is unusable.
template <typename T>
CatalogFile<T> decodeCatalogMap(const Json& value, std::string_view kind, const CatalogRowReader<T>& reader) {
    return catalog_detail::collectRows<T>(
        [&](const auto& keep) { return catalog_detail::walkCatalogMap(value, kind, keep); }, reader);
}

// As decodeCatalogMap, from the file's text.
template <typename T>
CatalogFile<T> decodeCatalogFile(std::string_view text, std::string_view kind, const CatalogRowReader<T>& reader) {
    return catalog_detail::collectRows<T>(
        [&](const auto& keep) { return catalog_detail::walkCatalogText(text, kind, keep); }, reader);
}

}  // namespace vd
