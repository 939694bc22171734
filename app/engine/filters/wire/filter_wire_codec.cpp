/*
 * Translates filter values to JSON and back, with the filter's spec deciding what is accepted.
 * Writing visits each visible parameter and lets wireOf pick the JSON form. Reading starts from
 * the spec's defaults, decodes each given key by its parameter's kind, and then checks the values
 * as a set; the first problem ends the read with a message that names it. Decoders return either a
 * value or such a message in one variant. kernelProblem and curveProblem work on plain numbers, so
 * their rules also apply outside JSON.
 */
#include "engine/filters/wire/filter_wire_codec.h"

#include "framework/values/json_number.h"
#include "core/utils/number_text.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace vd {

namespace {

// A decoded value or the message that refuses it.
using Decoded = std::variant<FilterValue, std::string>;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Accepts 3 and 3.0 alike, since a JSON writer may give a whole number a fraction part; 3.5 is
// refused.
bool isWholeNumber(const Json& value) {
    if (!value.is_number()) return false;
    if (value.is_number_integer()) return true;
    const double number = value.get<double>();
    return std::isfinite(number) && std::trunc(number) == number;
}

// Turns -0.0 into 0.0, as the two compare equal but would be written differently.
double numberOf(const Json& value) {
    const double number = value.get<double>();
    return number == 0.0 ? 0.0 : number;
}

// Non-finite numbers have no JSON form, so they become null. One bad coordinate makes the whole
// point or curve null, so that no partial value is written.
Json wireOf(const FilterValue& value) {
    struct Writer {
        Json operator()(const NumberValue& v) const { return std::isfinite(v.value) ? jsonDouble(v.value) : Json(); }
        Json operator()(const ChoiceValue& v) const { return v.value; }
        Json operator()(const FlagValue& v) const { return v.value; }
        Json operator()(const PointValue& v) const {
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Json();
            return Json::array({jsonDouble(v.x), jsonDouble(v.y)});
        }
        Json operator()(const CurveValue& v) const {
            Json points = Json::array();
            for (const CurvePoint& point : v.points) {
                if (!std::isfinite(point.y) || !std::isfinite(point.offset)) return Json();
                points.push_back(Json::array({jsonDouble(point.y), jsonDouble(point.offset)}));
            }
            return points;
        }
        Json operator()(const ImageRefValue& v) const { return v.digest ? Json(*v.digest) : Json(); }
        Json operator()(const ColorValue& v) const { return v.hex(); }
        Json operator()(const KernelValue& v) const {
            Json cells = Json::array();
            for (int cell : v.cells) cells.push_back(cell);
            return cells;
        }
        Json operator()(const BlurPinsValue& v) const {
            Json pins = Json::array();
            for (const BlurPin& pin : v.pins) pins.push_back(pin.toWire());
            return pins;
        }
    };
    return std::visit(Writer{}, value);
}

// The range is checked on the number as given, before normalize, so normalize only sees accepted
// input. Out-of-range numbers are refused, not clamped.
Decoded decodeSlider(const SliderParam& param, const std::string& key, const Json& value) {
    if (!value.is_number()) return key + " must be a number";
    const double number = numberOf(value);
    const double low = param.acceptMin();
    const double high = param.acceptMax();
    // Written as a negated "inside" test so that a NaN is refused too.
    if (!(number >= low && number <= high))
        return key + " is " + wireNumberText(number) + ", outside " + wireNumberText(low) + ".." + wireNumberText(high);
    // Tests the value and not the JSON type: with no decimals, 4.0 passes and 4.5 is refused.
    if (param.decimals == 0 && std::trunc(number) != number)
        return key + " takes a whole number - got " + wireNumberText(number);
    const double stored = param.normalize ? param.normalize(number) : number;
    // normalize may return -0.0, so the sign of zero is dropped again here.
    return NumberValue{stored == 0.0 ? 0.0 : stored};
}

Decoded decodeChoice(const ChoiceParam& param, const std::string& key, const Json& value) {
    if (value.is_string() && param.hasOption(value.get_ref<const std::string&>()))
        return ChoiceValue{value.get<std::string>()};
    std::string message = key + " must be one of ";
    for (size_t i = 0; i < param.options.size(); ++i) {
        if (i > 0) message += ", ";
        message += param.options[i].value;
    }
    return message;
}

Decoded decodeToggle(const std::string& key, const Json& value) {
    if (!value.is_boolean()) return key + " must be true or false";
    return FlagValue{value.get<bool>()};
}

// Takes both [x, y] and {"x": .., "y": ..}. The pointers are set only as a pair, so a wrong shape,
// a non-number and a value outside 0..1 end in the same message.
Decoded decodePoint(const std::string& key, const Json& value) {
    const Json* x = nullptr;
    const Json* y = nullptr;
    if (value.is_array() && value.size() == 2) {
        x = &value[0];
        y = &value[1];
    } else if (value.is_object()) {
        // Keys other than "x" and "y" are ignored.
        const auto foundX = value.find("x");
        const auto foundY = value.find("y");
        if (foundX != value.end() && foundY != value.end()) {
            x = &*foundX;
            y = &*foundY;
        }
    }
    if (x && y && x->is_number() && y->is_number()) {
        const double px = numberOf(*x);
        const double py = numberOf(*y);
        if (px >= 0.0 && px <= 1.0 && py >= 0.0 && py <= 1.0) return PointValue{px, py};
    }
    return key + " must be [x, y] fractions 0..1 of the layer";
}

// The leading # is optional and either letter case is accepted: "#FF8000" and "ff8000" give the
// same colour.
Decoded decodeColor(const std::string& key, const Json& value) {
    if (value.is_string()) {
        std::string_view text = value.get_ref<const std::string&>();
        if (!text.empty() && text.front() == '#') text.remove_prefix(1);
        bool hex = text.size() == 6;
        // Each character is checked before std::stoul runs, because stoul itself would accept a
        // sign, leading spaces or a 0x prefix, and throws when it finds no digits.
        for (char c : text) hex = hex && isHexDigit(c);
        if (hex) return ColorValue(static_cast<uint32_t>(std::stoul(std::string(text), nullptr, 16)));
    }
    return key + " must be a colour \"#RRGGBB\"";
}

Decoded decodeCurve(const CurveParam& param, const std::string& key, const Json& value) {
    if (!value.is_array()) return key + " must be [[y, offset], ...]";
    for (const Json& element : value)
        if (!element.is_array() || element.size() != 2 || !element[0].is_number() || !element[1].is_number())
            return key + " must be [[y, offset], ...] numbers";
    // The count is checked before the points are copied, so a huge list costs nothing.
    if (value.size() < 2 || value.size() > static_cast<size_t>(param.maxPoints))
        return key + " needs 2.." + std::to_string(param.maxPoints) + " points";
    std::vector<CurvePoint> points;
    points.reserve(value.size());
    for (const Json& element : value) points.push_back({numberOf(element[0]), numberOf(element[1])});
    // Order, range and end points are left to curveProblem. It repeats the count check because it
    // can also be called without this decoder.
    if (std::optional<std::string> problem = curveProblem(param, key, points)) return *problem;
    return CurveValue{std::move(points)};
}

// Null is a valid value and means that no map is chosen. A digest must be 40 lower-case hex
// characters; upper case is refused, although decodeColor allows it.
Decoded decodeImage(const ImageParam& param, const std::string& key, const Json& value, const FilterMapHolds& holds) {
    if (value.is_null()) return ImageRefValue{};
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        bool digest = text.size() == 40;
        for (char c : text) digest = digest && isLowerHexDigit(c);
        if (digest) {
            // The store is asked only about a well-formed digest. An empty holds function counts
            // as a map that is not stored.
            if (!holds || !holds(text)) return param.missingMessage;
            return ImageRefValue{text};
        }
    }
    return key + " must be a stored map sha (40 hex characters)";
}

Decoded decodeKernel(const KernelParam& param, const std::string& key, const Json& value) {
    // Widened before multiplying, so a large grid size cannot overflow int.
    const int64_t cellCount = static_cast<int64_t>(param.size) * param.size;
    const std::string notWhole = key + " must be a list of " + std::to_string(cellCount) + " whole numbers";
    if (!value.is_array()) return notWhole;
    for (const Json& element : value)
        if (!isWholeNumber(element)) return notWhole;
    if (static_cast<int64_t>(value.size()) != cellCount)
        return key + " needs " + std::to_string(cellCount) + " whole numbers (a " + std::to_string(param.size) + " x " +
               std::to_string(param.size) + " grid, row by row)";
    std::vector<double> cells;
    cells.reserve(value.size());
    for (const Json& element : value) cells.push_back(numberOf(element));
    // The range check must come before the cast to int below: 1e20 passes isWholeNumber, but
    // converting it to int would be undefined.
    if (std::optional<std::string> problem = kernelProblem(param, key, cells)) return *problem;
    std::vector<int> whole;
    whole.reserve(cells.size());
    for (double cell : cells) whole.push_back(static_cast<int>(cell));  // within -maxAbs..maxAbs
    return KernelValue{std::move(whole)};
}

// The count is checked before any pin is read. The first bad pin ends the decoding, and its
// message names it by an index from 0, such as key[0], whereas kernel cells and curve points are
// counted from 1.
Decoded decodePins(const BlurPinsParam& param, const std::string& key, const Json& value) {
    if (!value.is_array()) return key + " must be a list of pins";
    if (value.size() > static_cast<size_t>(param.maxPins))
        return key + " takes at most " + std::to_string(param.maxPins) + " pins - got " + std::to_string(value.size());
    std::vector<BlurPin> pins;
    pins.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        BlurPinReading reading = blurPinFromWire(value[i], key + "[" + std::to_string(i) + "]");
        if (reading.problem) return *reading.problem;
        pins.push_back(std::move(*reading.pin));
    }
    return BlurPinsValue{std::move(pins)};
}

// Picks the decoder by the parameter's kind. The last line takes what is left to be blur pins, so
// a new kind needs its own test above it; otherwise std::get throws std::bad_variant_access.
Decoded decode(const FilterParamSpec& param, const Json& value, const FilterMapHolds& holds) {
    const std::string& key = param.key;
    if (const auto* p = param.as<SliderParam>()) return decodeSlider(*p, key, value);
    if (const auto* p = param.as<ChoiceParam>()) return decodeChoice(*p, key, value);
    if (param.as<ToggleParam>()) return decodeToggle(key, value);
    if (param.as<PointParam>()) return decodePoint(key, value);
    if (param.as<ColorParam>()) return decodeColor(key, value);
    if (const auto* p = param.as<CurveParam>()) return decodeCurve(*p, key, value);
    if (const auto* p = param.as<ImageParam>()) return decodeImage(*p, key, value, holds);
    if (const auto* p = param.as<KernelParam>()) return decodeKernel(*p, key, value);
    return decodePins(std::get<BlurPinsParam>(param.kind), key, value);
}

std::string choiceText(const FilterValues& values, const std::string& key) {
    const FilterValue* value = values.find(key);
    const ChoiceValue* choice = value ? std::get_if<ChoiceValue>(value) : nullptr;
    return choice ? choice->value : std::string("null");
}

// Explains a refused key by the current choices, as these usually decide which parameters apply.
// One choice gives "amount has no effect when mode is soft"; several give a list such as
// "mode=soft, edge=upper". Each choice in the spec is listed, whether or not it caused the
// refusal.
std::string noEffectMessage(const FilterSpec& spec, const FilterValues& values, const std::string& key) {
    std::vector<const FilterParamSpec*> choices;
    for (const FilterParamSpec& param : spec.params)
        if (param.as<ChoiceParam>()) choices.push_back(&param);
    if (choices.empty()) return key + " has no effect with the other values given";
    if (choices.size() == 1)
        return key + " has no effect when " + choices[0]->key + " is " + choiceText(values, choices[0]->key);
    std::string message = key + " has no effect when ";
    for (size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) message += ", ";
        message += choices[i]->key + "=" + choiceText(values, choices[i]->key);
    }
    return message;
}

}  // namespace

// Hidden parameters are left out, which suits valuesFromWire: it refuses a given key that has no
// effect. A visible parameter without a stored value is written as null.
Json valuesToWire(const FilterSpec& spec, const FilterValues& values) {
    Json wire = Json::object();
    for (const FilterParamSpec* param : spec.visibleParams(values)) {
        const FilterValue* value = values.find(param->key);
        wire[param->key] = value ? wireOf(*value) : Json();
    }
    return wire;
}

// The order of the steps matters: unknown keys are refused first, then values are decoded one by
// one, and only then come the checks that need several values at once. holds is used for image
// parameters only.
WireResult valuesFromWire(const FilterSpec& spec, const Json& json, const FilterMapHolds& holds) {
    if (!json.is_object()) return WireError{spec.id + " values must be a map of parameter keys"};
    for (const auto& item : json.items()) {
        const std::string& key = item.key();
        if (spec.param(key)) continue;
        std::string taken;
        for (const FilterParamSpec& param : spec.params) taken += (taken.empty() ? "" : ", ") + param.key;
        return WireError{spec.id + " has no parameter \"" + key + "\" - it takes " + (taken.empty() ? "none" : taken)};
    }
    // Keys that are absent keep their defaults. Decoding follows the spec's order and not the
    // JSON's, so with several bad values the message concerns the parameter declared first.
    FilterValues values = spec.defaults();
    for (const FilterParamSpec& param : spec.params) {
        const auto member = json.find(param.key);
        if (member == json.end()) continue;
        Decoded decoded = decode(param, *member, holds);
        if (std::string* message = std::get_if<std::string>(&decoded)) return WireError{std::move(*message)};
        values = values.withValue(param.key, std::move(std::get<FilterValue>(decoded)));
    }
    // Runs after the decoding loop because visibility may depend on a parameter declared later.
    // Only keys present in the JSON are tested, so a hidden parameter left at its default causes
    // no error.
    for (const FilterParamSpec& param : spec.params) {
        if (!param.visibleWhen || !json.contains(param.key)) continue;
        // Only a plain yes lets a given parameter through; no answer refuses it.
        if (param.visibleWhen(values) != std::optional<bool>(true))
            return WireError{noEffectMessage(spec, values, param.key)};
    }
    // The filter's own rule comes last and sees the complete set, defaults included.
    if (spec.crossCheck)
        if (std::optional<std::string> problem = spec.crossCheck(values)) return WireError{std::move(*problem)};
    return WireOk{std::move(values)};
}

// Checks count and range but not wholeness, which decodeKernel tests beforehand.
std::optional<std::string> kernelProblem(const KernelParam& param, const std::string& key,
                                         const std::vector<double>& cells) {
    const int64_t cellCount = static_cast<int64_t>(param.size) * param.size;
    if (static_cast<int64_t>(cells.size()) != cellCount)
        return key + " needs " + std::to_string(cellCount) + " whole numbers (a " + std::to_string(param.size) + " x " +
               std::to_string(param.size) + " grid, row by row)";
    // The negated test also refuses NaN. Cells are counted from 1, row by row, so in a 5 x 5 grid
    // cell 8 is row 2, column 3.
    for (size_t i = 0; i < cells.size(); ++i)
        if (!(cells[i] >= -param.maxAbs && cells[i] <= param.maxAbs))
            return key + " cell " + std::to_string(i + 1) + " is " + wireNumberText(cells[i]) + ", outside -" +
                   std::to_string(param.maxAbs) + ".." + std::to_string(param.maxAbs);
    return std::nullopt;
}

std::optional<std::string> curveProblem(const CurveParam& param, const std::string& key,
                                        const std::vector<CurvePoint>& points) {
    // This check must stay first, since front() and back() below need a list that is not empty.
    if (points.size() < 2 || points.size() > static_cast<size_t>(param.maxPoints))
        return key + " needs 2.." + std::to_string(param.maxPoints) + " points";
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string which = key + " point " + std::to_string(i + 1);
        if (!(points[i].y >= 0.0 && points[i].y <= 1.0)) return which + " has y outside 0..1";
        if (!(points[i].offset >= -param.maxOffset && points[i].offset <= param.maxOffset))
            return which + " has offset outside -" + wireNumberText(param.maxOffset) + ".." +
                   wireNumberText(param.maxOffset);
        // Equal values are refused as well, so two points never share a y: 0, 0.4, 0.4, 1 fails at
        // the third point.
        if (i > 0 && !(points[i].y > points[i - 1].y)) return key + " points must be sorted by strictly increasing y";
    }
    // The ends are compared exactly, so a curve that starts at 0.001 is refused; an accepted one
    // spans the whole of 0..1.
    if (points.front().y != 0.0 || points.back().y != 1.0) return key + " must start at y 0 and end at y 1";
    return std::nullopt;
}

}  // namespace vd
