/*
 * Hashes a fill and converts it to and from JSON, where a fill is either a solid colour or a
 * gradient. Each public method tests for the solid case first and treats everything else as a
 * gradient. When reading, the gradient's type and stops are required and throw if missing, while
 * its geometry falls back to defaults.
 */
#include "layers/fill/fill_style.h"

#include "framework/values/hash_combine.h"
#include "layers/fill/json_fields.h"

#include <stdexcept>
#include <string>

namespace vd {
namespace {

nlohmann::json gradientToJson(const GradientFill& gradient) {
    // Starts as an explicit array so that a gradient without stops is written as an empty list; a
    // default json value would be null, which readStops rejects.
    nlohmann::json stops = nlohmann::json::array();
    for (const GradientStop& stop : gradient.stops) stops.push_back(stop.toJson());
    return {{"type", "gradient"},
            {"gradientType", std::string(gradientTypeName(gradient.type))},
            {"stops", std::move(stops)},
            {"angle", gradient.angle},
            {"centerX", gradient.center.x()},
            {"centerY", gradient.center.y()},
            {"radius", gradient.radius}};
}

GradientType readGradientType(const nlohmann::json& json) {
    const auto it = json.find("gradientType");
    if (it == json.end() || !it->is_string()) throw std::invalid_argument("FillStyle: \"gradientType\" must be a string");
    const std::string name = it->get<std::string>();
    const std::optional<GradientType> type = gradientTypeFromName(name);
    // An unknown name is an error here instead of a fallback, and the message quotes it.
    if (!type) throw std::invalid_argument("FillStyle: unknown gradient type \"" + name + "\"");
    return *type;
}

// Keeps the stops in file order and accepts an empty list.
std::vector<GradientStop> readStops(const nlohmann::json& json) {
    const auto it = json.find("stops");
    if (it == json.end() || !it->is_array()) throw std::invalid_argument("FillStyle: \"stops\" must be a list");
    std::vector<GradientStop> stops;
    stops.reserve(it->size());
    for (const nlohmann::json& stop : *it) stops.push_back(GradientStop::fromJson(stop));
    return stops;
}

GradientFill gradientFromJson(const nlohmann::json& json) {
    const GradientType type = readGradientType(json);
    std::vector<GradientStop> stops = readStops(json);
    // Each number falls back on its own: with only "centerX" given, the centre takes that x and
    // the default y.
    const GradientFill defaults;
    return GradientFill{type, std::move(stops), fill_json::optionalNumber(json, "angle").value_or(defaults.angle),
                        QPointF(fill_json::optionalNumber(json, "centerX").value_or(defaults.center.x()),
                                fill_json::optionalNumber(json, "centerY").value_or(defaults.center.y())),
                        fill_json::optionalNumber(json, "radius").value_or(defaults.radius)};
}

}  // namespace

size_t FillStyle::hash() const {
    // The leading 1 or 2 marks the kind, so that a solid and a gradient whose own hashes agree
    // still start from different seeds.
    if (const SolidFill* fill = solid()) return hashCombine(1, fill->hash());
    return hashCombine(2, gradient()->hash());
}

nlohmann::json FillStyle::toJson() const {
    if (const SolidFill* fill = solid()) return {{"type", "solid"}, {"color", fill->color}};
    return gradientToJson(*gradient());
}

FillStyle FillStyle::fromJson(const nlohmann::json& json) {
    fill_json::requireMap(json, "a fill");
    const auto type = json.find("type");
    // The string check comes before get, which would throw on another JSON type. A missing or
    // different type goes on to the gradient reader, so an empty object fails there with the
    // "gradientType" message.
    if (type != json.end() && type->is_string() && type->get<std::string>() == "solid") {
        return SolidFill{fill_json::requireColor(json, "color")};
    }
    return gradientFromJson(json);
}

}  // namespace vd
