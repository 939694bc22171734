// What the GLB readers share: the refusal they throw and the checked look-ups of a glTF
// document's JSON, each failing with its reason instead of reading past what the file holds.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace vd::glb {

using nlohmann::json;

// Throws Glb3DException with the message.
[[noreturn]] void fail(const std::string& message);

// The array under key, or an empty one when there is none or it is null.
const json& arrayOf(const json& root, const char* key);
// The object at index of list; `what` names the list in the refusal.
const json& entry(const json& list, uint64_t index, const char* what);
// The whole number under key, or the fallback when absent; without a fallback it must be there.
uint64_t unsignedOf(const json& object, const char* key, std::optional<uint64_t> fallback);

}  // namespace vd::glb
