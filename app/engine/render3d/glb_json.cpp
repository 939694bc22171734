/*
 * Turns look-ups in a parsed glTF document into checked ones: a mismatch ends in the exception
 * that fail throws, so callers carry no error codes.
 */
#include "engine/render3d/glb_json.h"

#include "engine/render3d/glb_loader.h"

namespace vd::glb {

void fail(const std::string& message) {
    throw Glb3DException(message);
}

const json& arrayOf(const json& root, const char* key) {
    // Static, so the reference handed back for an absent key stays valid after the return.
    static const json empty = json::array();
    const auto it = root.find(key);
    if (it == root.end() || it->is_null()) return empty;
    if (!it->is_array()) fail(std::string("\"") + key + "\" is not an array.");
    return *it;
}

const json& entry(const json& list, uint64_t index, const char* what) {
    if (index >= list.size()) fail(std::string("Index ") + std::to_string(index) + " is outside \"" + what + "\".");
    const json& item = list[index];
    if (!item.is_object()) fail(std::string("An entry of \"") + what + "\" is not an object.");
    return item;
}

uint64_t unsignedOf(const json& object, const char* key, std::optional<uint64_t> fallback) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (!fallback) fail(std::string("Missing \"") + key + "\".");
        return *fallback;
    }
    // Only an absent key takes the fallback; null, -1 and 2.0 are refused here.
    if (!it->is_number_unsigned()) fail(std::string("\"") + key + "\" is not a whole number.");
    return it->get<uint64_t>();
}

}  // namespace vd::glb
