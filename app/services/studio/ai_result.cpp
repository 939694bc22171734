/*
 * Describes one AI picture for the archive index, taking the file type from the picture's own
 * bytes and not from a stored field.
 */
#include "services/studio/ai_result.h"

#include <nlohmann/json.hpp>

#include <array>

namespace vd {

std::string_view aiResultSourceName(AiResultSource source) {
    // Indexed by the enum's value, so the names must stay in the order of AiResultSource, and a
    // new source needs its name at the same position.
    static constexpr std::array<std::string_view, 5> kNames = {"appIcon", "generate", "edit", "expand", "reimagine"};
    return kNames[static_cast<size_t>(source)];
}

std::string AiResult::extension() const {
    // char may be signed, in which case 137 would read as -119 and never match.
    auto byte = [this](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 8 && byte(0) == 137 && byte(1) == 80 && byte(2) == 78 && byte(3) == 71) return "png";
    if (bytes.size() >= 3 && byte(0) == 255 && byte(1) == 216 && byte(2) == 255) return "jpg";
    // Bytes 4 to 7 hold the RIFF size, which differs per file, so they are skipped.
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0) return "webp";
    return "bin";
}

Json AiResult::toIndexJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["source"] = std::string(aiResultSourceName(source));
    json["sha"] = sha;
    json["ext"] = extension();
    json["createdAt"] = createdAt;
    json["prompt"] = prompt ? Json(*prompt) : Json(nullptr);
    json["model"] = model ? Json(*model) : Json(nullptr);
    if (width > 0) json["width"] = width;
    if (height > 0) json["height"] = height;
    if (extra.is_object() && !extra.empty()) json["extra"] = extra;
    return json;
}

const DocumentAiResults& DocumentAiResults::empty() {
    static const DocumentAiResults kEmpty;
    return kEmpty;
}

}  // namespace vd
