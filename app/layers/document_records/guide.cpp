/*
 * Hashes, prints and stores ruler guides, and reads them back one by one or as a list. The axis is
 * written as a word that the reader matches exactly, and the frame index is written only when
 * there is one. A guide with an unreadable member is rejected as a whole, and the list reader then
 * leaves it out and carries on.
 */
#include "layers/document_records/guide.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace vd {

namespace {

const char* axisName(GuideAxis axis) {
    // These words go into the stored JSON as well as the printed text, and Guide::fromJson
    // compares against the same two, so they must change together.
    return axis == GuideAxis::horizontal ? "horizontal" : "vertical";
}

}  // namespace

size_t Guide::hash() const {
    size_t seed = std::hash<std::string>{}(id);
    seed = hashCombine(seed, static_cast<size_t>(axis));
    seed = hashCombine(seed, hashDouble(position));
    // The + 1 is there to tell frame 0 from no frame, which adds 0. A collision would do no harm
    // beyond speed, since == still compares the optional itself.
    return hashCombine(seed, frameIndex ? std::hash<int>{}(*frameIndex) + 1 : 0);
}

std::string Guide::toString() const {
    std::ostringstream out;
    out << "Guide(id: " << id << ", axis: GuideAxis." << axisName(axis) << ", position: " << position
        << ", frameIndex: ";
    if (frameIndex)
        out << *frameIndex;
    else
        out << "null";
    out << ")";
    return out.str();
}

Json Guide::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["axis"] = axisName(axis);
    json["position"] = jsonDouble(position);
    if (frameIndex) json["frame"] = *frameIndex;
    return json;
}

std::optional<Guide> Guide::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id");
    if (id == value.end() || !id->is_string() || id->get<std::string>().empty()) return std::nullopt;
    const auto axis = value.find("axis");
    if (axis == value.end() || !axis->is_string()) return std::nullopt;
    // Filled in step by step but returned only at the end, so a later bad member never lets a
    // half-read guide out.
    Guide guide;
    guide.id = id->get<std::string>();
    const auto axisText = axis->get<std::string>();
    if (axisText == "horizontal")
        guide.axis = GuideAxis::horizontal;
    else if (axisText == "vertical")
        guide.axis = GuideAxis::vertical;
    else
        return std::nullopt;
    const auto position = value.find("position");
    if (position == value.end()) return std::nullopt;
    const auto number = finiteNumber(*position);
    if (!number) return std::nullopt;
    guide.position = *number;
    const auto frame = value.find("frame");
    // An explicit null means the same as a missing key: no frame. Other values must be JSON
    // integers, so 2.0 and "2" both reject the guide.
    if (frame != value.end() && !frame->is_null()) {
        if (!frame->is_number_integer()) return std::nullopt;
        // Read as 64 bits and range-checked before narrowing, so that 3000000000 rejects the guide
        // instead of wrapping to another frame.
        const auto index = frame->get<int64_t>();
        if (index < INT32_MIN || index > INT32_MAX) return std::nullopt;
        guide.frameIndex = static_cast<int>(index);
    }
    return guide;
}

std::vector<Guide> guidesFromJson(const Json& value) {
    std::vector<Guide> guides;
    if (!value.is_array()) return guides;
    // Ids are not compared here, so two readable guides with the same id both come through.
    for (const auto& element : value)
        if (auto guide = Guide::fromJson(element)) guides.push_back(std::move(*guide));
    return guides;
}

}  // namespace vd
