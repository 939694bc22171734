/*
 * Gives layers new identifiers in two passes over the raw JSON: the first gathers old identifiers
 * and assigns new ones, the second replaces them in nodes and references. The finished map then
 * renames the keys of the metadata's role tables. All changes are made in place, and the map is
 * returned to the caller.
 */
#include "layers/remint/layer_id_remint.h"

#include "core/utils/id_generator.h"
#include "core/json/layer_read_error.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace vd {
namespace {

constexpr std::array<std::string_view, 6> kReferenceKeys{"layerId",  "focusPlaneId", "sourceId",
                                                         "placedId", "skyLayerId",   "foregroundLayerId"};

// The returned pointer looks into the JSON itself and holds only while that string is left
// unchanged.
const std::string* nodeId(const Json& map) {
    if (!map.contains("type")) return nullptr;
    const auto id = map.find("id");
    return id != map.end() && id->is_string() ? &id->get_ref<const std::string&>() : nullptr;
}

void checkDepth(int depth) {
    if (depth > kMaxLayerJsonDepth) throw LayerStateError("Layer JSON nests too deeply");
}

void collect(const Json& json, RemintMap& map, const std::function<std::string()>& newId, int depth) {
    checkDepth(depth);
    if (json.is_object()) {
        // The lookup comes first so that nodes sharing an identifier also share the new one, and
        // newId runs once for each distinct identifier.
        if (const std::string* id = nodeId(json); id != nullptr && !map.contains(*id)) map.emplace(*id, newId());
        for (const Json& value : json) collect(value, map, newId, depth + 1);
    } else if (json.is_array()) {
        for (const Json& value : json) collect(value, map, newId, depth + 1);
    }
}

void replaceIfMapped(Json& value, const RemintMap& map) {
    if (!value.is_string()) return;
    // A string that names no collected node stays as it is.
    if (const auto it = map.find(value.get_ref<const std::string&>()); it != map.end()) value = it->second;
}

void rewrite(Json& json, const RemintMap& map, int depth) {
    checkDepth(depth);
    if (json.is_object()) {
        if (nodeId(json) != nullptr) replaceIfMapped(json["id"], map);
        // References are replaced in any object, whether or not it is a layer node itself.
        for (std::string_view key : kReferenceKeys)
            if (const auto it = json.find(key); it != json.end()) replaceIfMapped(*it, map);
        for (Json& value : json) rewrite(value, map, depth + 1);
    } else if (json.is_array()) {
        for (Json& value : json) rewrite(value, map, depth + 1);
    }
}

void rewriteRoleKeys(Json* meta, const RemintMap& map) {
    if (meta == nullptr || !meta->is_object()) return;
    const auto roles = meta->find("roles");
    if (roles == meta->end() || !roles->is_object()) return;
    // A JSON object's keys cannot be renamed in place, so the table is built anew; its values are
    // moved over unchanged.
    Json rebuilt = Json::object();
    for (auto& [key, value] : roles->items()) {
        const auto it = map.find(key);
        rebuilt[it == map.end() ? key : it->second] = std::move(value);
    }
    *roles = std::move(rebuilt);
}

}  // namespace

RemintMap remintLayerIds(Json& layers, Json* studioMeta, Json* templateMeta,
                         const std::function<std::string()>& newId) {
    const std::function<std::string()> generate = newId ? newId : [] { return IdGenerator::generate(); };
    RemintMap map;
    // Collecting must finish before rewriting, because a reference may come before the node it
    // names. It also walks the same depth, so JSON nested too deeply throws before anything is
    // modified.
    collect(layers, map, generate, 0);
    rewrite(layers, map, 0);
    rewriteRoleKeys(studioMeta, map);
    rewriteRoleKeys(templateMeta, map);
    return map;
}

}  // namespace vd
