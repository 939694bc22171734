// Schema fields of the code symbols that the generic field helpers lack: texts and enumerations
// stored by name.
#pragma once

#include "layers/generator/params_schema.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vd::code_fields {

inline ParamField text(std::string name, std::string value) {
    return {std::move(name), ParamFieldKind::stringField, Json(std::move(value))};
}

// Defaults to the first name unless `initial` is given.
inline ParamField named(std::string name, std::vector<std::string> values, const char* initial = nullptr) {
    Json first = initial ? Json(initial) : Json(values.front());
    return {std::move(name), ParamFieldKind::enumField, std::move(first), std::move(values)};
}

// The stored name's position among the field's names.
template <typename E>
E namedAt(const ParamValues& values, size_t field) {
    const std::vector<std::string>& names = values.schema().fields()[field].values;
    const auto found = std::find(names.begin(), names.end(), values.at(field).get<std::string>());
    return E(found - names.begin());
}

}  // namespace vd::code_fields
