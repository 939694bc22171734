// Hashing of the numbers Showcase values hold: -0.0 and 0.0 compare equal, so they hash alike.
#pragma once

#include "framework/values/hash_combine.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vd {

inline size_t showcaseHashReal(double value) {
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
}

inline size_t showcaseHashVector(const glm::dvec3& v) {
    return hashCombine(hashCombine(showcaseHashReal(v.x), showcaseHashReal(v.y)), showcaseHashReal(v.z));
}

inline size_t showcaseHashText(const std::string& text) {
    return std::hash<std::string>{}(text);
}

// Hash of an optional member: none hashes apart from every value.
template <typename T, typename Hasher>
size_t showcaseHashOptional(const std::optional<T>& value, Hasher hasher) {
    return value ? hashCombine(1, hasher(*value)) : 0x5bd1e995u;
}

}  // namespace vd
