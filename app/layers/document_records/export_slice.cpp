/*
 * Compares, hashes, prints and stores export slices, and reads them back singly or as a list. A
 * single slice is read all or nothing, so one bad member rejects it. The list reader builds on
 * that: it passes over rejected elements and makes ids unique, so one damaged entry does not cost
 * the others.
 */
#include "layers/document_records/export_slice.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <unordered_set>

namespace vd {

bool ExportSlice::operator==(const ExportSlice& other) const {
    return id == other.id && name == other.name && rect.x() == other.rect.x() && rect.y() == other.rect.y() &&
           rect.width() == other.rect.width() && rect.height() == other.rect.height();
}

size_t ExportSlice::hash() const {
    // Takes in the same six values that operator== compares. A value hashed here but not compared
    // there would let equal slices hash differently.
    size_t seed = std::hash<std::string>{}(id);
    seed = hashCombine(seed, std::hash<std::string>{}(name));
    seed = hashCombine(seed, hashDouble(rect.x()));
    seed = hashCombine(seed, hashDouble(rect.y()));
    seed = hashCombine(seed, hashDouble(rect.width()));
    return hashCombine(seed, hashDouble(rect.height()));
}

std::string ExportSlice::toString() const {
    std::ostringstream out;
    // Prints edges, not a size: x 10 with width 30 shows a right edge of 40, whereas the JSON
    // stores the 30 as "w".
    out << "ExportSlice(id: " << id << ", name: " << name << ", rect: Rect(" << rect.left() << ", " << rect.top()
        << ", " << rect.right() << ", " << rect.bottom() << "))";
    return out.str();
}

Json ExportSlice::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["x"] = jsonDouble(rect.x());
    json["y"] = jsonDouble(rect.y());
    json["w"] = jsonDouble(rect.width());
    json["h"] = jsonDouble(rect.height());
    return json;
}

std::optional<ExportSlice> ExportSlice::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id");
    const auto name = value.find("name");
    if (id == value.end() || !id->is_string() || id->get<std::string>().empty()) return std::nullopt;
    if (name == value.end() || !name->is_string()) return std::nullopt;
    double numbers[4];
    // The key order fixes the meaning of numbers[]: indexes 2 and 3 are the width and height
    // tested below, and all four go to QRectF in this order.
    const char* keys[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        const auto member = value.find(keys[i]);
        if (member == value.end()) return std::nullopt;
        const auto number = finiteNumber(*member);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    // Zero is refused along with negative sizes, while x and y may be negative, so a slice can
    // start left of or above the origin.
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return ExportSlice{id->get<std::string>(), name->get<std::string>(),
                       QRectF(numbers[0], numbers[1], numbers[2], numbers[3])};
}

std::vector<ExportSlice> exportSlicesFromJson(const Json& value) {
    std::vector<ExportSlice> slices;
    if (!value.is_array()) return slices;
    std::unordered_set<std::string> seen;
    for (const auto& element : value) {
        auto slice = ExportSlice::fromJson(element);
        // The id is recorded only after the slice has been read, so a broken entry does not claim
        // it: with "a" of width 0 followed by "a" of width 5, the second is kept. Among readable
        // slices the first one wins. Testing !slice first also prevents access to an empty
        // optional.
        if (!slice || !seen.insert(slice->id).second) continue;
        slices.push_back(std::move(*slice));
    }
    return slices;
}

}  // namespace vd
