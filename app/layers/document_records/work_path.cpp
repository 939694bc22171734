/*
 * Hashes the work path and converts it to and from JSON, passing each subpath to VectorPath.
 * Reading tolerates bad subpaths but returns nothing when no drawable one remains.
 */
#include "layers/document_records/work_path.h"

#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

namespace vd {

bool WorkPath::isEmpty() const {
    // A single subpath with two anchors makes the whole path count as not empty.
    for (const auto& path : subpaths)
        if (path.anchors.size() >= 2) return false;
    return true;
}

size_t WorkPath::hash() const {
    size_t seed = subpaths.size();
    for (const auto& path : subpaths) seed = hashCombine(seed, path.hash());
    return seed;
}

Json WorkPath::toJson() const {
    Json list = Json::array();
    for (const auto& path : subpaths) list.push_back(path.toJson());
    Json json = Json::object();
    json["subpaths"] = std::move(list);
    return json;
}

std::optional<WorkPath> WorkPath::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto list = value.find("subpaths");
    if (list == value.end() || !list->is_array()) return std::nullopt;
    WorkPath path;
    for (const auto& element : *list) {
        if (!element.is_object()) continue;
        // The try sits inside the loop, so a subpath that throws loses only itself.
        try {
            path.subpaths.push_back(VectorPath::fromJson(element));
        } catch (const std::exception&) {
            // An unreadable subpath is skipped.
        }
    }
    // Checked on the whole path, so a one-anchor subpath is kept beside a longer one.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace vd
