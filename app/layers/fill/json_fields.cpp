#include "layers/fill/json_fields.h"

#include <stdexcept>
#include <string>

namespace vd::fill_json {
namespace {

const nlohmann::json* member(const nlohmann::json& map, std::string_view key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

[[noreturn]] void fail(std::string_view key, std::string_view expected) {
    throw std::invalid_argument("FillStyle: \"" + std::string(key) + "\" must be " + std::string(expected));
}

}  // namespace

uint32_t requireColor(const nlohmann::json& map, std::string_view key) {
    const nlohmann::json* value = member(map, key);
    if (value == nullptr || !value->is_number_integer()) fail(key, "an integer");
    if (value->is_number_unsigned()) return static_cast<uint32_t>(value->get<uint64_t>());
    return static_cast<uint32_t>(value->get<int64_t>());
}

double requireNumber(const nlohmann::json& map, std::string_view key) {
    const nlohmann::json* value = member(map, key);
    if (value == nullptr || !value->is_number()) fail(key, "a number");
    return value->get<double>();
}

std::optional<double> optionalNumber(const nlohmann::json& map, std::string_view key) {
    const nlohmann::json* value = member(map, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (!value->is_number()) fail(key, "a number");
    return value->get<double>();
}

void requireMap(const nlohmann::json& json, std::string_view what) {
    if (!json.is_object()) throw std::invalid_argument("FillStyle: " + std::string(what) + " must be a map");
}

}  // namespace vd::fill_json
