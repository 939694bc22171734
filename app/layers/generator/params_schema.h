// A parameter schema: a token, a default value and an ordered list of typed fields. It writes a
// parameter value's JSON (only what differs from the default), reads one (the default with the
// present keys applied, never failing) and gives its signature, the key of baked rasters.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vd {

enum class ParamFieldKind {
    intField,
    doubleField,
    boolField,
    stringField,
    colorField,
    nullableColorField,
    colorListField,
    doubleListField,
    enumIndexField,
    enumField,
};

struct ParamField {
    std::string name;
    ParamFieldKind kind = ParamFieldKind::doubleField;
    // The default in the field's JSON form (an enumeration index field holds its index).
    Json defaultValue;
    // The enumeration's value names in declaration order, for the two enumeration kinds.
    std::vector<std::string> values{};
};

class ParamsSchema;
using ParamsSchemaPtr = std::shared_ptr<const ParamsSchema>;

// One value of a schema: a stored value per field, in schema order.
class ParamValues {
  public:
    const ParamsSchema& schema() const { return *_schema; }
    const Json& at(size_t field) const { return _values[field]; }
    // The field's value set from a JSON value, or this value unchanged when the kind refuses it
    // (a list or a text past ParamsSchema's caps too).
    ParamValues with(size_t field, const Json& json) const;

    bool operator==(const ParamValues& other) const;
    size_t hash() const;
    // Only the fields that differ from the defaults, in schema order.
    Json toJson() const;
    // The token, then "|name=value" for every field.
    std::string signature() const;

  private:
    friend class ParamsSchema;
    ParamValues(ParamsSchemaPtr schema, std::vector<Json> values)
        : _schema(std::move(schema)), _values(std::move(values)) {}

    ParamsSchemaPtr _schema;
    std::vector<Json> _values;
};

class ParamsSchema : public std::enable_shared_from_this<ParamsSchema> {
  public:
    // The longest colour list a value holds: every entry costs its generator work per pixel (a
    // mesh gradient's colour is a power per pixel), and no editor lists more. Number lists hold
    // points as pairs, so twice as many numbers.
    static constexpr size_t kMaxListEntries = 64;
    static constexpr size_t kMaxNumberEntries = 2 * kMaxListEntries;
    // The most entries a list field of that kind holds.
    static size_t maxEntriesOf(ParamFieldKind kind) {
        return kind == ParamFieldKind::doubleListField ? kMaxNumberEntries : kMaxListEntries;
    }
    // The longest text a value holds (a QR code holds 2,953 bytes at most): a text enters every
    // signature, and so every paint's raster key.
    static constexpr size_t kMaxTextBytes = 65536;

    static ParamsSchemaPtr make(std::string token, std::vector<ParamField> fields);

    const std::string& token() const { return _token; }
    const std::vector<ParamField>& fields() const { return _fields; }
    ParamValues defaults() const;
    // The defaults with each present key applied in field order; a map that is not one gives the
    // defaults. Throws std::invalid_argument for a list longer than maxEntriesOf its kind or a text
    // longer than kMaxTextBytes, all it refuses: what a file says must not set a bake's cost.
    ParamValues fromJson(const Json& map) const;

  private:
    ParamsSchema(std::string token, std::vector<ParamField> fields)
        : _token(std::move(token)), _fields(std::move(fields)) {}

    std::string _token;
    std::vector<ParamField> _fields;
};

}  // namespace vd
