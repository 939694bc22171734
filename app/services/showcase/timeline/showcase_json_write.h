// Writers of the value encodings that timeline JSON shares across its members.
#pragma once

#include "framework/values/json.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <utility>

#include <cstdint>
#include <string>

namespace vd::showcase_json {

// "#RRGGBB", upper case; alpha is not written.
std::string colourTextOf(uint32_t argb);

namespace detail {

inline void addMembers(Json::object_t&) {}

template <typename Value, typename... Rest>
void addMembers(Json::object_t& object, const char* key, Value&& value, Rest&&... rest) {
    object.emplace_back(key, Json(std::forward<Value>(value)));
    addMembers(object, std::forward<Rest>(rest)...);
}

}  // namespace detail

// An object of the given key, value, key, value... in that order, built without the copies of
// an initializer list (writers run for every key of every track).
template <typename... Members>
Json jsonObject(Members&&... members) {
    Json json(Json::value_t::object);
    auto& object = json.get_ref<Json::object_t&>();
    object.reserve(sizeof...(Members) / 2);
    detail::addMembers(object, std::forward<Members>(members)...);
    return json;
}

// [x, y, z] as reals.
Json vectorJson(const glm::dvec3& v);

}  // namespace vd::showcase_json
