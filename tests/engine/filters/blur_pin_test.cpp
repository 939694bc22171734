/*
 * Checks how blur pins are read from JSON, written back, compared and changed. A read goes through
 * blurPinFromWire, which answers with either a pin or one problem text, and the path passed in
 * tells the user which pin the text is about. The expected messages are compared word for word, so
 * a changed wording, range or field order in the model shows up here.
 */
#include "engine/filters/model/blur_pin.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Returns the problem text, or an empty string when the pin was read. The EXPECT_NE holds every
// reading to exactly one of pin and problem: both set or both empty fails here.
std::string problemOf(const char* json, const char* path = "pins[0]") {
    const BlurPinReading reading = blurPinFromWire(Json::parse(json), path);
    EXPECT_NE(reading.pin.has_value(), reading.problem.has_value());
    return reading.problem.value_or("");
}

// A "kind" of "Iris" gets the same answer as a missing one, while "field" is named back in a
// message of its own that leaves out the path.
TEST(BlurPin, ReaderRefusesWithTheFirstProblem) {
    const struct {
        const char* json;
        const char* path;
        const char* message;
    } cases[] = {
        {R"([1])", "pins[0]", R"(pins[0] must be an object with a "kind")"},
        {R"({"x": 0.5})", "pins[0]", "pins[0].kind must be one of iris, tilt, spin"},
        {R"({"kind": "Iris"})", "pins[0]", "pins[0].kind must be one of iris, tilt, spin"},
        {R"({"kind": "field"})", "pins[2]", R"(Unknown pin kind "field" - Blur Gallery takes iris, tilt or spin)"},
        {R"({"kind": "iris", "angle": 3})", "pins[0]",
         R"(pins[0] (iris) has no field "angle" - it takes x, y, rx, ry, rotation, roundness, feather, blur)"},
        {R"({"kind": "tilt", "focus": 3})", "pins[1]", "pins[1].focus is 3, outside 0..2"},
        {R"({"kind": "tilt", "symmetric": 1})", "pins[0]", "pins[0].symmetric must be true or false"},
        {R"({"kind": "iris", "blur": "15"})", "pins[0]", "pins[0].blur must be a number"},
        {R"({"kind": "iris", "rx": 0.0099})", "pins[0]", "pins[0].rx is 0.0099, outside 0.01..2"},
        {R"({"kind": "spin", "rotation": -180.5})", "pins[0]", "pins[0].rotation is -180.5, outside -180..180"},
    };
    for (const auto& c : cases) EXPECT_EQ(problemOf(c.json, c.path), c.message) << c.json;
}

TEST(BlurPin, MissingFieldsTakeDefaultsAndRangeEndsAreInclusive) {
    const BlurPinReading spin = blurPinFromWire(Json::parse(R"({"kind": "spin"})"), "pins[0]");
    ASSERT_TRUE(spin.pin);
    EXPECT_EQ(*spin.pin, BlurPin::defaultOf(BlurPinKind::spin));
    EXPECT_EQ(spin.pin->rx(), 0.2);
    EXPECT_EQ(spin.pin->feather(), 0.25);
    EXPECT_EQ(spin.pin->angle(), 15);

    // Both values sit on the end of their range and must be accepted; rx 0.0099, just below, is
    // refused in the cases above.
    const BlurPinReading edges = blurPinFromWire(Json::parse(R"({"kind": "iris", "rx": 0.01, "blur": 500})"), "p");
    ASSERT_TRUE(edges.pin);
    EXPECT_EQ(edges.pin->blur(), 500.0);
    EXPECT_EQ(edges.pin->number("rx"), 0.01);
}

// Json has to keep insertion order: sorted keys would put "angle" ahead of "kind" for a tilt pin.
// The size is one more than the field count because "kind" is not among the fields.
TEST(BlurPin, WireFormRoundTripsWithKindFirstAndDoubles) {
    for (BlurPinKind kind : {BlurPinKind::iris, BlurPinKind::tilt, BlurPinKind::spin}) {
        const BlurPin pin = BlurPin::defaultOf(kind);
        const Json wire = pin.toWire();
        EXPECT_EQ(wire.begin().key(), "kind");
        EXPECT_EQ(wire.size(), blurPinFields(kind).size() + 1);
        const BlurPinReading back = blurPinFromWire(wire, "pins[0]");
        ASSERT_TRUE(back.pin) << back.problem.value_or("");
        EXPECT_EQ(*back.pin, pin);
    }
    // Integer numbers are read as doubles and written back as doubles.
    const BlurPinReading tilt = blurPinFromWire(Json::parse(R"({"kind": "tilt", "blur": 10, "symmetric": true})"), "p");
    ASSERT_TRUE(tilt.pin);
    EXPECT_EQ(tilt.pin->toWire().dump(),
              R"({"kind":"tilt","x":0.5,"y":0.5,"angle":0.0,"focus":0.1,"transition":0.15,"blur":10.0,)"
              R"("distortion":0.0,"symmetric":true})");
}

// Equal pins must also hash alike, so the hash may not depend on entry order either.
TEST(BlurPin, EqualityIgnoresFieldOrderButNotKind) {
    std::vector<BlurPin::Entry> values = BlurPin::defaultOf(BlurPinKind::iris).values();
    std::reverse(values.begin(), values.end());
    const BlurPin reversed = BlurPin::of(BlurPinKind::iris, values);
    EXPECT_EQ(reversed, BlurPin::initial());
    EXPECT_EQ(reversed.hash(), BlurPin::initial().hash());
    // Iris and spin share x, y, rx, ry, rotation and feather, but never compare equal.
    EXPECT_FALSE(BlurPin::defaultOf(BlurPinKind::spin) == BlurPin::defaultOf(BlurPinKind::iris));
    // Iris values include roundness, which spin does not take, so they are refused rather than
    // dropped.
    EXPECT_THROW(BlurPin::of(BlurPinKind::spin, BlurPin::initial().values()), std::invalid_argument);
    EXPECT_THROW(BlurPin::initial().withValue("focus", 1.0), std::invalid_argument);
    // The field exists on tilt but holds a boolean, so a number is refused.
    EXPECT_THROW(BlurPin::defaultOf(BlurPinKind::tilt).withValue("symmetric", 1.0), std::invalid_argument);
    EXPECT_EQ(BlurPin::initial().withValue("blur", 20.0).blur(), 20.0);
    EXPECT_EQ(toString(BlurPinKind::tilt), "BlurPinKind.tilt");
}

}  // namespace
}  // namespace vd
