// Readers of the JSON members of effect records. Strict readers throw std::invalid_argument
// naming the member when a present value has the wrong type (null counts as missing); the
// tolerant ones read their default for anything unexpected.
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd::effect_json {

// The member's value, or nullptr when it is missing or null.
const Json* member(const Json& map, std::string_view key);

void requireMap(const Json& json, std::string_view what);
std::string requireString(const Json& map, std::string_view key);
std::optional<std::string> optionalString(const Json& map, std::string_view key);

// A number; a non-finite one (only reachable through an overflowing literal) reads the default.
double numberOr(const Json& map, std::string_view key, double fallback);
bool boolOr(const Json& map, std::string_view key, bool fallback);
// An integer member (a real number is a type error), as its low 32 bits.
std::optional<uint32_t> optionalColor(const Json& map, std::string_view key);
uint32_t requireColor(const Json& map, std::string_view key);
// Any number truncated towards zero; out of the int64 range is a type error.
std::optional<int64_t> optionalTruncated(const Json& map, std::string_view key);

// Tolerant forms: anything but the expected JSON type reads the fallback.
double tolerantNumber(const Json& map, std::string_view key, double fallback);
bool isTrue(const Json& map, std::string_view key);
bool isNotFalse(const Json& map, std::string_view key);

// "blendMode" as an index 0..28: strict (missing gives fallback, a non-integer or an index
// out of range throws), clamped into range, or tolerant (anything unusable gives fallback).
BlendMode strictBlendMode(const Json& map, BlendMode fallback);
BlendMode clampedBlendMode(const Json& map, BlendMode fallback);
BlendMode tolerantBlendMode(const Json& map, BlendMode fallback);

Json blendModeJson(BlendMode mode);

}  // namespace vd::effect_json
