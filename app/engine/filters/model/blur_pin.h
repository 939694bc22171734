// A Blur Gallery pin: one iris, tilt-shift or spin shape placed on a layer, its field table
// per kind, and its JSON wire form inside the Blur Gallery's filter values.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vd {

enum class BlurPinKind { iris, tilt, spin };

// The wire token: "iris", "tilt" or "spin".
std::string_view blurPinKindToken(BlurPinKind kind);
// "BlurPinKind." and the name.
std::string toString(BlurPinKind kind);
// The kind whose token equals a JSON text, else nothing (any other JSON value included).
std::optional<BlurPinKind> blurPinKindFromWire(const Json& value);

// One row of a kind's field table. A flag field has 0 as minimum, maximum and default.
struct BlurPinField {
    std::string fieldName;
    double minValue = 0.0;
    double maxValue = 0.0;
    double defaultNumber = 0.0;
    bool isFlag = false;
    std::string description;

    // The message for a wire value this field cannot take, or nothing; path names the pin.
    std::optional<std::string> problemWith(const Json& value, std::string_view path) const;
};

// The fields of a kind, in table order.
const std::vector<BlurPinField>& blurPinFields(BlurPinKind kind);

using BlurPinFieldValue = std::variant<double, bool>;

class BlurPin {
  public:
    using Entry = std::pair<std::string, BlurPinFieldValue>;

    // An iris pin with every field at its default, centred on the layer.
    static BlurPin initial();
    // A pin of the kind with every field at its default.
    static BlurPin defaultOf(BlurPinKind kind);
    // The pin of the kind over these field values, kept in their order. Throws
    // std::invalid_argument unless every field of the kind is given once with its type and
    // no other key is, since a pin always holds exactly its kind's fields.
    static BlurPin of(BlurPinKind kind, std::vector<Entry> values);

    // This pin with one field changed. Throws std::invalid_argument for a field the kind does
    // not have, a value of the other type or a non-finite number; the range is the reader's
    // business, as editing code clamps on its own.
    BlurPin withValue(std::string_view key, BlurPinFieldValue value) const;

    BlurPinKind kind() const { return kind_; }
    const std::vector<Entry>& values() const { return values_; }

    // The raw value of a field, or null for a name the kind does not have.
    const BlurPinFieldValue* operator[](std::string_view name) const;
    // Throw std::out_of_range when the kind has no such field of that type.
    double number(std::string_view key) const;
    bool flag(std::string_view key) const;

    double x() const { return number("x"); }
    double y() const { return number("y"); }
    double rx() const { return number("rx"); }
    double ry() const { return number("ry"); }
    double rotation() const { return number("rotation"); }
    double roundness() const { return number("roundness"); }
    double feather() const { return number("feather"); }
    double blur() const { return number("blur"); }
    double angle() const { return number("angle"); }
    double focus() const { return number("focus"); }
    double transition() const { return number("transition"); }
    double distortion() const { return number("distortion"); }
    bool symmetric() const { return flag("symmetric"); }

    // "kind" first, then every field in table order: numbers as doubles, flags as bools.
    Json toWire() const;

    // Same kind and the same field values, whatever their order.
    bool operator==(const BlurPin& other) const;
    size_t hash() const;
    // The kind's token followed by the map's text, e.g. iris{x: 0.5, ...}.
    std::string toString() const;

  private:
    BlurPin(BlurPinKind kind, std::vector<Entry> values) : kind_(kind), values_(std::move(values)) {}

    BlurPinKind kind_ = BlurPinKind::iris;
    std::vector<Entry> values_;
};

// The outcome of reading one pin: either the pin or the problem message, never both.
struct BlurPinReading {
    std::optional<BlurPin> pin;
    std::optional<std::string> problem;
};

// Reads a pin map; path names the pin in messages (the parameter key and "[index]").
// Never throws for any JSON value.
BlurPinReading blurPinFromWire(const Json& json, std::string_view path);

}  // namespace vd
