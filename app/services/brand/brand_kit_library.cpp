/*
 * Saves and loads the list of brand kits with the id of the active one. Loading accepts two
 * shapes, told apart by the "kits" member and not by "version": a library, or a single bare kit
 * that is wrapped into a library. The returned flag is true only for the wrapped kit, so the
 * caller can tell that the shape changed.
 */
#include "services/brand/brand_kit_library.h"

#include "core/utils/id_generator.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

bool isAbsent(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null();
}

}  // namespace

std::string BrandKitLibrary::newId() {
    return "brand_" + IdGenerator::generate();
}

Json BrandKitLibrary::toJson() const {
    Json json = Json::object();
    json["version"] = 2;
    Json list = Json::array();
    for (const BrandKit& kit : kits) list.push_back(kit.toJson());
    json["kits"] = std::move(list);
    if (activeId) json["activeId"] = *activeId;
    return json;
}

std::pair<BrandKitLibrary, bool> BrandKitLibrary::fromJson(const Json& value) {
    if (!value.is_object()) throw BrandFormatError("brand library: not an object");
    if (isAbsent(value, "kits")) {
        // A written kit always has an accent, so an object with neither member holds no kit and
        // gives an empty library.
        if (isAbsent(value, "accent")) return {BrandKitLibrary{}, false};
        // The bare kit gets a new id and this name even if it had its own.
        BrandKit kit = BrandKit::fromJson(value).copyWith(newId(), "My Brand");
        // Copied before kit is moved from, so the wrapped kit also becomes the active one.
        std::string id = kit.id;
        return {BrandKitLibrary{{std::move(kit)}, std::move(id)}, true};
    }
    const Json& kits = value.at("kits");
    if (!kits.is_array()) throw BrandFormatError("brand library: \"kits\" is not a list");
    BrandKitLibrary library;
    for (const Json& element : kits) {
        BrandKit kit = BrandKit::fromJson(element);
        // Gives a kit stored without an id one that activeId can refer to.
        if (kit.id.empty()) kit.id = newId();
        library.kits.push_back(std::move(kit));
    }
    const auto active = value.find("activeId");
    if (active != value.end() && !active->is_null()) {
        if (!active->is_string()) throw BrandFormatError("brand library: \"activeId\" is not text");
        // Taken as it stands, without a search among the kits, so it may name none of them.
        library.activeId = active->get<std::string>();
    }
    return {std::move(library), false};
}

}  // namespace vd
