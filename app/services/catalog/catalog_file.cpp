/*
 * Walks one parsed catalog document and hands its usable rows to a callback, which decodes and
 * stores them. The text entry point checks nesting, parses, and passes the value on to the map
 * entry point, so the envelope and row rules live in one place. A problem with the document ends
 * the walk with no result, while a problem with a row only raises the drop count.
 */
#include "services/catalog/catalog_file.h"

#include "framework/logging/log.h"
#include "framework/values/json_nesting.h"
#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <set>

namespace vd::catalog_detail {
namespace {

constexpr std::string_view kFileTag = "Design catalog";
// Catalog rows nest a few levels; deeper text is refused before the parser recurses into it.
constexpr int kMaxNesting = 64;

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Gives the log text for a mismatched kind. An absent kind and a JSON null both read as a bare
// null, while the string "null" appears in quotes, so the two can be told apart. A number such as
// 3 is printed as "3".
std::string foundKind(const Json& root) {
    const Json& kind = catalogMember(root, "kind");
    if (kind.is_null()) return "null";
    return kind.is_string() ? inQuotes(kind.get_ref<const std::string&>()) : inQuotes(kind.dump());
}

}  // namespace

std::optional<int> walkCatalogMap(const Json& value, std::string_view kind,
                                  const std::function<bool(const Json&)>& decodeRow) {
    const std::string section(kind);
    if (!value.is_object()) {
        logDebug(kFileTag, section + " is not a JSON object");
        return std::nullopt;
    }
    const Json& foundKindValue = catalogMember(value, "kind");
    if (!foundKindValue.is_string() || foundKindValue.get_ref<const std::string&>() != kind) {
        logDebug(kFileTag, "expected kind " + inQuotes(kind) + ", found " + foundKind(value));
        return std::nullopt;
    }
    static_cast<void>(catalogInt(catalogMember(value, "schemaVersion")));
    const Json& items = catalogMember(value, "items");
    if (!items.is_array()) {
        logDebug(kFileTag, section + " has no items list");
        return std::nullopt;
    }
    std::set<std::string> seen;
    int dropped = 0;
    for (const Json& row : items) {
        // The id is trimmed before it is compared, so "a" and " a " count as the same id.
        const std::optional<std::string> id = row.is_object() ? catalogString(catalogMember(row, "id")) : std::nullopt;
        if (!id) {
            ++dropped;
            continue;
        }
        // The id is claimed before the row is decoded. If the first row with id "a" is rejected, a
        // second row with id "a" is still dropped as a duplicate, and the count becomes 2.
        if (!seen.insert(*id).second) {
            logDebug(kFileTag, section + " has a duplicate id " + inQuotes(*id));
            ++dropped;
            continue;
        }
        // Catching inside the loop confines a throwing reader to its own row, and the walk goes on
        // with the next one.
        try {
            if (!decodeRow(row)) ++dropped;
        } catch (const std::exception& error) {
            logDebug(kFileTag, section + " row threw while decoding: " + error.what());
            ++dropped;
        }
    }
    if (dropped > 0) logDebug(kFileTag, section + " dropped " + std::to_string(dropped) + " malformed row(s)");
    // Zero means that every row was kept, or that the list was empty; it differs from no result,
    // on which collectRows discards the file.
    return dropped;
}

std::optional<int> walkCatalogText(std::string_view text, std::string_view kind,
                                   const std::function<bool(const Json&)>& decodeRow) {
    if (!jsonNestingWithin(text, kMaxNesting)) {
        logDebug(kFileTag, std::string(kind) + " is not valid JSON: nested deeper than " + std::to_string(kMaxNesting));
        return std::nullopt;
    }
    Json value;
    try {
        value = Json::parse(text);
    } catch (const std::exception& error) {
        logDebug(kFileTag, std::string(kind) + " is not valid JSON: " + error.what());
        return std::nullopt;
    }
    return walkCatalogMap(value, kind, decodeRow);
}

}  // namespace vd::catalog_detail
