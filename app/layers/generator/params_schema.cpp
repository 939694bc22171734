#include "layers/generator/params_schema.h"

#include "core/utils/number_text.h"
#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vd {
namespace {

std::optional<int64_t> truncated(const Json& json) {
    const std::optional<double> number = finiteNumber(json);
    if (!number) return std::nullopt;
    // Outside numbers saturate: 1e300 or 2^64 - 1 must not overflow the conversion.
    if (json.is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(json.get<uint64_t>(), INT64_MAX));
    if (json.is_number_integer()) return json.get<int64_t>();
    return static_cast<int64_t>(std::clamp(std::trunc(*number), -9.2e18, 9.2e18));
}

// A double as signatures write it: the ECMAScript form, with ".0" when that has neither a
// decimal point nor an exponent (1.0, 0.18, 1e-7, 1e+21).
std::string numberText(const Json& number) {
    if (!number.is_number_float()) return number.dump();
    std::string text = ecmaNumberText(number.get<double>());
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The field's stored value from a JSON value, or none when the kind does not take it.
std::optional<Json> accept(const ParamField& field, const Json& json) {
    switch (field.kind) {
        case ParamFieldKind::intField:
        case ParamFieldKind::colorField:
            if (const std::optional<int64_t> n = truncated(json)) return Json(*n);
            return std::nullopt;
        case ParamFieldKind::doubleField:
            if (const std::optional<double> n = finiteNumber(json)) return jsonDouble(*n);
            return std::nullopt;
        case ParamFieldKind::boolField:
            return json.is_boolean() ? std::optional<Json>(json) : std::nullopt;
        case ParamFieldKind::stringField:
            return json.is_string() && json.get_ref<const std::string&>().size() <= ParamsSchema::kMaxTextBytes
                       ? std::optional<Json>(json)
                       : std::nullopt;
        case ParamFieldKind::nullableColorField:
            if (json.is_null()) return Json(nullptr);
            if (const std::optional<int64_t> n = truncated(json)) return Json(*n);
            return std::nullopt;
        case ParamFieldKind::colorListField:
        case ParamFieldKind::doubleListField: {
            if (!json.is_array() || json.size() > ParamsSchema::maxEntriesOf(field.kind)) return std::nullopt;
            Json list = Json::array();
            for (const Json& entry : json) {
                if (field.kind == ParamFieldKind::colorListField) {
                    if (const std::optional<int64_t> n = truncated(entry)) list.push_back(*n);
                } else if (const std::optional<double> n = finiteNumber(entry)) {
                    list.push_back(jsonDouble(*n));
                }
            }
            return list;
        }
        case ParamFieldKind::enumIndexField:
            if (const std::optional<int64_t> n = truncated(json)) return Json(*n);
            if (json.is_string()) {
                const auto it = std::find(field.values.begin(), field.values.end(), json.get<std::string>());
                if (it != field.values.end()) return Json(static_cast<int64_t>(it - field.values.begin()));
            }
            return std::nullopt;
        case ParamFieldKind::enumField:
            if (json.is_string() &&
                std::find(field.values.begin(), field.values.end(), json.get<std::string>()) != field.values.end())
                return json;
            return std::nullopt;
    }
    return std::nullopt;
}

// The field's JSON form of a stored value.
Json jsonOf(const ParamField& field, const Json& stored) {
    if (field.kind != ParamFieldKind::enumIndexField) return stored;
    const int64_t index = stored.get<int64_t>();
    if (index < 0 || index >= static_cast<int64_t>(field.values.size())) return nullptr;
    return field.values[static_cast<size_t>(index)];
}

// Numbers compare by value (1 equals 1.0), lists element by element.
bool sameJson(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

std::string rawText(const ParamField& field, const Json& stored) {
    switch (field.kind) {
        case ParamFieldKind::stringField:
        case ParamFieldKind::enumField:
            return stored.get<std::string>();
        case ParamFieldKind::colorListField:
        case ParamFieldKind::doubleListField: {
            std::string text;
            for (size_t i = 0; i < stored.size(); ++i) {
                if (i > 0) text.append(",");
                text.append(numberText(stored[i]));
            }
            return text;
        }
        default:
            return numberText(stored);  // numbers ("0.5", "1.0", "7"), booleans, null
    }
}

}  // namespace

ParamsSchemaPtr ParamsSchema::make(std::string token, std::vector<ParamField> fields) {
    for (ParamField& field : fields) {
        const std::optional<Json> stored = accept(field, field.defaultValue);
        if (!stored) throw std::invalid_argument("ParamsSchema: the default of \"" + field.name + "\" does not fit");
        field.defaultValue = *stored;
    }
    return ParamsSchemaPtr(new ParamsSchema(std::move(token), std::move(fields)));
}

ParamValues ParamsSchema::defaults() const {
    std::vector<Json> values;
    values.reserve(_fields.size());
    for (const ParamField& field : _fields) values.push_back(field.defaultValue);
    return ParamValues(shared_from_this(), std::move(values));
}

ParamValues ParamsSchema::fromJson(const Json& map) const {
    ParamValues value = defaults();
    if (!map.is_object()) return value;
    for (size_t i = 0; i < _fields.size(); ++i) {
        const auto it = map.find(_fields[i].name);
        if (it == map.end()) continue;
        if (it->is_array() && it->size() > maxEntriesOf(_fields[i].kind))
            throw std::invalid_argument("Generator \"" + _token + "\": \"" + _fields[i].name + "\" lists " +
                                        std::to_string(it->size()) + " entries, more than the " +
                                        std::to_string(maxEntriesOf(_fields[i].kind)) + " a generator reads");
        if (it->is_string() && it->get_ref<const std::string&>().size() > kMaxTextBytes)
            throw std::invalid_argument("Generator \"" + _token + "\": \"" + _fields[i].name + "\" holds " +
                                        std::to_string(it->get_ref<const std::string&>().size()) +
                                        " bytes of text, more than the " + std::to_string(kMaxTextBytes) +
                                        " a generator reads");
        if (std::optional<Json> stored = accept(_fields[i], *it)) value._values[i] = std::move(*stored);
    }
    return value;
}

ParamValues ParamValues::with(size_t field, const Json& json) const {
    ParamValues copy = *this;
    if (std::optional<Json> stored = accept(_schema->fields().at(field), json))
        copy._values[field] = std::move(*stored);
    return copy;
}

bool ParamValues::operator==(const ParamValues& other) const {
    if (_schema != other._schema || _values.size() != other._values.size()) return false;
    for (size_t i = 0; i < _values.size(); ++i)
        if (!sameJson(_values[i], other._values[i])) return false;
    return true;
}

size_t ParamValues::hash() const {
    return std::hash<std::string>{}(signature());
}

Json ParamValues::toJson() const {
    Json json = Json::object();
    const std::vector<ParamField>& fields = _schema->fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const Json value = jsonOf(fields[i], _values[i]);
        if (!sameJson(value, jsonOf(fields[i], fields[i].defaultValue))) json[fields[i].name] = value;
    }
    return json;
}

std::string ParamValues::signature() const {
    std::string text = _schema->token();
    const std::vector<ParamField>& fields = _schema->fields();
    for (size_t i = 0; i < fields.size(); ++i)
        text.append("|").append(fields[i].name).append("=").append(rawText(fields[i], _values[i]));
    return text;
}

}  // namespace vd
