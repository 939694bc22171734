/*
 * Defines the fields of the three pin kinds in tables and builds, checks, compares and writes pins
 * from them. Wire input goes through blurPinFromWire, which reports problems as text, checks
 * ranges and fills in defaults before calling BlurPin::of. Code that builds pins directly uses of
 * or withValue, which throw on a wrong set of fields but do not check ranges. Adding a field to a
 * table therefore changes the defaults, the reader, the writer and the error texts together.
 */
#include "engine/filters/model/blur_pin.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "core/utils/number_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace vd {

namespace {

constexpr std::string_view kCentreX = "centre x, fraction of the layer width";
constexpr std::string_view kCentreY = "centre y, fraction of the layer height";
constexpr std::string_view kBlurPx = "blur radius in px";

BlurPinField numberField(std::string name, double min, double max, double initial, std::string_view description) {
    return BlurPinField{std::move(name), min, max, initial, false, std::string(description)};
}

// The table order is the order of default pins, of pins read from the wire and of the names in
// error messages. The ranges are applied by problemWith alone.
const std::vector<BlurPinField>& irisFields() {
    static const std::vector<BlurPinField> fields = {
        numberField("x", -0.5, 1.5, 0.5, kCentreX),
        numberField("y", -0.5, 1.5, 0.5, kCentreY),
        numberField("rx", 0.01, 2.0, 0.25, "half-width, fraction of the shorter side"),
        numberField("ry", 0.01, 2.0, 0.25, "half-height, fraction of the shorter side"),
        numberField("rotation", -180, 180, 0, "degrees, counter-clockwise"),
        numberField("roundness", 0, 1, 0, "0 ellipse .. 1 rounded rectangle"),
        numberField("feather", 0, 1, 0.5, "share of the radius kept sharp"),
        numberField("blur", 0, 500, 15, kBlurPx),
    };
    return fields;
}

// The last entry is a flag: its zero limits and default number are never used, since problemWith
// asks only for a boolean and defaultValueOf answers false.
const std::vector<BlurPinField>& tiltFields() {
    static const std::vector<BlurPinField> fields = {
        numberField("x", -0.5, 1.5, 0.5, kCentreX),
        numberField("y", -0.5, 1.5, 0.5, kCentreY),
        numberField("angle", -180, 180, 0, "band angle in degrees, 0 = horizontal"),
        numberField("focus", 0, 2.0, 0.1, "half-width of the sharp band, fraction of the shorter side"),
        numberField("transition", 0, 2.0, 0.15, "width of the ramp past the band, fraction of the shorter side"),
        numberField("blur", 0, 500, 15, kBlurPx),
        numberField("distortion", -1, 1, 0, "stretches the blur on one side of the band"),
        BlurPinField{"symmetric", 0, 0, 0, true, "distortion on both sides"},
    };
    return fields;
}

const std::vector<BlurPinField>& spinFields() {
    static const std::vector<BlurPinField> fields = {
        numberField("x", -0.5, 1.5, 0.5, kCentreX),
        numberField("y", -0.5, 1.5, 0.5, kCentreY),
        numberField("rx", 0.01, 2.0, 0.2, "half-width, fraction of the shorter side"),
        numberField("ry", 0.01, 2.0, 0.2, "half-height, fraction of the shorter side"),
        numberField("rotation", -180, 180, 0, "degrees, counter-clockwise"),
        numberField("feather", 0, 1, 0.25, "share of the radius over which the spin fades out"),
        numberField("angle", 0, 360, 15, "spin in degrees"),
    };
    return fields;
}

// Lists the names in table order for error messages; a spin pin gives "x, y, rx, ry, rotation,
// feather, angle".
std::string joinedFieldNames(BlurPinKind kind) {
    std::string joined;
    for (const BlurPinField& field : blurPinFields(kind)) {
        if (!joined.empty()) joined += ", ";
        joined += field.fieldName;
    }
    return joined;
}

// The type chosen here must follow isFlag, because BlurPin::of compares the two.
BlurPinFieldValue defaultValueOf(const BlurPinField& field) {
    if (field.isFlag) return false;
    return field.defaultNumber;
}

size_t fieldValueHash(const BlurPinFieldValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return std::hash<bool>{}(*flag) ^ 0x5bd1e995u;
    const double number = std::get<double>(value);
    // 0.0 and -0.0 compare equal but may hash differently, so both are hashed as 0.0 to keep hash
    // in step with operator==.
    return std::hash<double>{}(number == 0.0 ? 0.0 : number);
}

}  // namespace

std::string_view blurPinKindToken(BlurPinKind kind) {
    switch (kind) {
        case BlurPinKind::iris:
            return "iris";
        case BlurPinKind::tilt:
            return "tilt";
        case BlurPinKind::spin:
            return "spin";
    }
    // Reached only by a value outside the enum; blurPinFields falls back to iris as well, so token
    // and fields agree.
    return "iris";
}

std::string toString(BlurPinKind kind) {
    return "BlurPinKind." + std::string(blurPinKindToken(kind));
}

// Matches the exact lower-case token. Anything else, including a value that is not a string, gives
// nothing, and the caller words the error.
std::optional<BlurPinKind> blurPinKindFromWire(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    for (BlurPinKind kind : {BlurPinKind::iris, BlurPinKind::tilt, BlurPinKind::spin})
        if (text == blurPinKindToken(kind)) return kind;
    return std::nullopt;
}

const std::vector<BlurPinField>& blurPinFields(BlurPinKind kind) {
    switch (kind) {
        case BlurPinKind::iris:
            return irisFields();
        case BlurPinKind::tilt:
            return tiltFields();
        case BlurPinKind::spin:
            return spinFields();
    }
    return irisFields();
}

// Answers nothing when the value fits. A blur of 600 is reported with its path, the value and the
// range 0 to 500.
std::optional<std::string> BlurPinField::problemWith(const Json& value, std::string_view path) const {
    const std::string where = std::string(path) + "." + fieldName;
    if (isFlag) {
        if (!value.is_boolean()) return where + " must be true or false";
        return std::nullopt;
    }
    if (!value.is_number()) return where + " must be a number";
    const double number = value.get<double>();
    // Both limits are allowed. The test is negated so that NaN, which fails every comparison, is
    // refused too.
    if (!(number >= minValue && number <= maxValue))
        return where + " is " + wireNumberText(number) + ", outside " + wireNumberText(minValue) + ".." +
               wireNumberText(maxValue);
    return std::nullopt;
}

BlurPin BlurPin::initial() {
    BlurPin pin = defaultOf(BlurPinKind::iris);
    // The table's defaults already centre the pin; say so where the initial pin is made.
    for (Entry& entry : pin.values_)
        if (entry.first == "x" || entry.first == "y") entry.second = 0.5;
    return pin;
}

BlurPin BlurPin::defaultOf(BlurPinKind kind) {
    std::vector<Entry> values;
    for (const BlurPinField& field : blurPinFields(kind)) values.emplace_back(field.fieldName, defaultValueOf(field));
    return BlurPin(kind, std::move(values));
}

// Checks names, types and finiteness, not ranges: an iris blur of 600 passes here but not in
// blurPinFromWire. The entries keep the order the caller gave them.
BlurPin BlurPin::of(BlurPinKind kind, std::vector<Entry> values) {
    const std::vector<BlurPinField>& fields = blurPinFields(kind);
    // With the count equal and every table name found below, there is no room for a duplicate or
    // an unknown name.
    if (values.size() != fields.size())
        throw std::invalid_argument("BlurPin: a " + std::string(blurPinKindToken(kind)) + " pin takes " +
                                    joinedFieldNames(kind));
    for (const BlurPinField& field : fields) {
        const auto found = std::find_if(values.begin(), values.end(),
                                        [&](const Entry& entry) { return entry.first == field.fieldName; });
        // The variant must hold a bool exactly when the field is a flag, so an integer-like
        // setting still has to arrive as a double.
        if (found == values.end() || std::holds_alternative<bool>(found->second) != field.isFlag)
            throw std::invalid_argument("BlurPin: a " + std::string(blurPinKindToken(kind)) + " pin takes " +
                                        joinedFieldNames(kind));
        if (const double* number = std::get_if<double>(&found->second); number && !std::isfinite(*number))
            throw std::invalid_argument("BlurPin: " + field.fieldName + " is not finite");
    }
    return BlurPin(kind, std::move(values));
}

// Leaves this pin as it is and sends the changed copy through of, so a value of the wrong type or
// a number that is not finite throws. An unknown name throws as well.
BlurPin BlurPin::withValue(std::string_view key, BlurPinFieldValue value) const {
    std::vector<Entry> values = values_;
    for (Entry& entry : values)
        if (entry.first == key) {
            entry.second = value;
            return of(kind_, std::move(values));
        }
    throw std::invalid_argument("BlurPin: a " + std::string(blurPinKindToken(kind_)) + " pin has no field " +
                                std::string(key));
}

// The pointer leads into this pin's own storage and is valid only while the pin lives unchanged.
// An unknown name gives null, which number and flag turn into an exception.
const BlurPinFieldValue* BlurPin::operator[](std::string_view name) const {
    for (const Entry& entry : values_)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

// Throws both for a missing field and for one holding a flag, so asking a tilt pin for the number
// "symmetric" fails.
double BlurPin::number(std::string_view key) const {
    const BlurPinFieldValue* value = (*this)[key];
    const double* number = value ? std::get_if<double>(value) : nullptr;
    if (!number)
        throw std::out_of_range("a " + std::string(blurPinKindToken(kind_)) + " pin has no number " + std::string(key));
    return *number;
}

bool BlurPin::flag(std::string_view key) const {
    const BlurPinFieldValue* value = (*this)[key];
    const bool* flag = value ? std::get_if<bool>(value) : nullptr;
    if (!flag)
        throw std::out_of_range("a " + std::string(blurPinKindToken(kind_)) + " pin has no flag " + std::string(key));
    return *flag;
}

// Walks the table, not the stored entries, so pins built in different orders are written alike.
// The lookup needs no null test because defaultOf and of give every table field an entry.
Json BlurPin::toWire() const {
    Json json = Json::object();
    json["kind"] = std::string(blurPinKindToken(kind_));
    for (const BlurPinField& field : blurPinFields(kind_)) {
        const BlurPinFieldValue* value = (*this)[field.fieldName];
        if (const bool* flag = std::get_if<bool>(value))
            json[field.fieldName] = *flag;
        else
            json[field.fieldName] = jsonDouble(std::get<double>(*value));
    }
    return json;
}

// Looks entries up by name, so their order does not count. Equal sizes and unique names make
// checking one direction enough.
bool BlurPin::operator==(const BlurPin& other) const {
    if (kind_ != other.kind_ || values_.size() != other.values_.size()) return false;
    for (const Entry& entry : values_) {
        const BlurPinFieldValue* theirs = other[entry.first];
        if (!theirs || *theirs != entry.second) return false;
    }
    return true;
}

size_t BlurPin::hash() const {
    // A sum of the pair hashes does not depend on the order of the fields.
    size_t pairs = 0;
    for (const Entry& entry : values_)
        pairs += hashCombine(std::hash<std::string>{}(entry.first), fieldValueHash(entry.second));
    // The kind is mixed in after the sum, as operator== compares it too; pins that compare equal
    // must hash equal.
    return hashCombine(static_cast<size_t>(kind_), pairs);
}

// Prints entries in stored order, so two equal pins can give different text; compare pins with
// operator==, not by this string.
std::string BlurPin::toString() const {
    std::string text(blurPinKindToken(kind_));
    text += "{";
    bool first = true;
    for (const Entry& entry : values_) {
        if (!first) text += ", ";
        first = false;
        text += entry.first + ": ";
        if (const bool* flag = std::get_if<bool>(&entry.second))
            text += *flag ? "true" : "false";
        else
            text += wireNumberText(std::get<double>(entry.second));
    }
    return text + "}";
}

// Stops at the first problem and answers it as text without a pin; on success the text is empty.
// The kind is settled first because it decides which fields are allowed.
BlurPinReading blurPinFromWire(const Json& json, std::string_view path) {
    const std::string where(path);
    if (!json.is_object()) return {std::nullopt, where + " must be an object with a \"kind\""};
    const auto kindMember = json.find("kind");
    // A missing kind and an unreadable one both end up empty here; the branch below looks at the
    // member again to choose the message.
    const std::optional<BlurPinKind> kind = kindMember == json.end() ? std::nullopt : blurPinKindFromWire(*kindMember);
    if (!kind) {
        if (kindMember != json.end() && kindMember->is_string()) {
            const auto& given = kindMember->get_ref<const std::string&>();
            if (given == "field" || given == "path")
                return {std::nullopt, "Unknown pin kind \"" + given + "\" - Blur Gallery takes iris, tilt or spin"};
        }
        return {std::nullopt, where + ".kind must be one of iris, tilt, spin"};
    }
    const std::vector<BlurPinField>& fields = blurPinFields(*kind);
    // Unknown names are refused before values are read. Otherwise a misspelt "fether" would be
    // dropped and the feather default used without notice.
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        if (key == "kind") continue;
        const bool known = std::any_of(fields.begin(), fields.end(),
                                       [&](const BlurPinField& field) { return field.fieldName == key; });
        if (!known)
            return {std::nullopt, where + " (" + std::string(blurPinKindToken(*kind)) + ") has no field \"" + key +
                                      "\" - it takes " + joinedFieldNames(*kind)};
    }
    std::vector<BlurPin::Entry> values;
    values.reserve(fields.size());
    for (const BlurPinField& field : fields) {
        const auto member = json.find(field.fieldName);
        // Fields may be left out: {"kind": "iris"} alone gives a blur of 15 at the centre, 0.5 and
        // 0.5.
        if (member == json.end()) {
            values.emplace_back(field.fieldName, defaultValueOf(field));
            continue;
        }
        if (std::optional<std::string> problem = field.problemWith(*member, where)) return {std::nullopt, problem};
        // A number of -0.0 is stored as plain 0.0, so the sign does not survive reading.
        if (field.isFlag)
            values.emplace_back(field.fieldName, member->get<bool>());
        else
            values.emplace_back(field.fieldName, member->get<double>() == 0.0 ? 0.0 : member->get<double>());
    }
    // of should not throw here, since the loop added one entry per field, of the right type and
    // within finite limits.
    return {BlurPin::of(*kind, std::move(values)), std::nullopt};
}

}  // namespace vd
