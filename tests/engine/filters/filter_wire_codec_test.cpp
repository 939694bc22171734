/*
 * Drives the conversion between stored JSON and typed filter values in both directions, using the
 * filters the registry declares. Small helpers parse a text, run the reader with a predicate that
 * knows a single stored map, and hand back either the refusal's message or the values. Reading
 * fills left-out keys with defaults, normalises what it accepts and answers with an error instead
 * of throwing; writing emits the parameters that apply. The round-trip tests chain the two, once
 * through our own JSON text and once through Python.
 */
#include "engine/filters/wire/filter_wire_codec.h"
#include "engine/filters/registry/filter_registry.h"

#include "support/python_runner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Forty hex characters, so the digest passes the check of its form and the predicate below alone
// decides whether the map exists.
const std::string kStoredMap(40, 'a');

// Takes the place of a map store. A digest of forty b characters is well formed but refused here,
// which yields "The displacement map is missing" rather than the message about the form.
bool holdsOnlyStoredMap(std::string_view digest) {
    return digest == kStoredMap;
}

WireResult read(const char* id, const Json& json) {
    const FilterSpec* spec = filterSpecById(id);
    EXPECT_NE(spec, nullptr) << id;
    return valuesFromWire(*spec, json, holdsOnlyStoredMap);
}

std::string errorOf(const char* id, const char* json) {
    const WireResult result = read(id, Json::parse(json));
    const WireError* error = std::get_if<WireError>(&result);
    // An input that was wrongly accepted then shows up as a plain text mismatch in the table, with
    // its id and JSON beside it.
    return error ? error->message : "(accepted)";
}

FilterValues valuesOf(const char* id, const char* json) {
    const WireResult result = read(id, Json::parse(json));
    // Records the refusal without leaving the function: gtest's fatal assertions need a function
    // returning void, and this one returns values.
    if (const WireError* error = std::get_if<WireError>(&result)) ADD_FAILURE() << id << ": " << error->message;
    const WireOk* ok = std::get_if<WireOk>(&result);
    return ok ? ok->values : FilterValues();
}

// The whole message is compared, so a change of wording or number format in the codec has to be
// repeated here. Positions are counted in two ways: kernel cells and curve points from 1, pins
// from 0, so "kernel cell 3" is index 2 while "pins[1]" is the second pin.
TEST(FilterWireCodec, RefusalsReadWordForWord) {
    // Some cases pin the order of checks. An angle is held against its range before it is folded,
    // so 720 is refused although it would fold to 0. A kernel of the single number 1.5 is refused
    // for the fraction, not for its length. A parameter whose condition is off is refused even
    // when a default decides: smart_sharpen with only an angle falls back to remove = lens, where
    // angle has no effect.
    const struct {
        const char* id;
        const char* json;
        const char* message;
    } cases[] = {
        {"gaussian_blur", R"({"radius": 0.05})", "radius is 0.05, outside 0.1..1000"},
        {"box_blur", R"({"radius": 2.5})", "radius takes a whole number - got 2.5"},
        {"box_blur", R"({"radius": "3"})", "radius must be a number"},
        {"motion_blur", R"({"angle": 400})", "angle is 400, outside -360..360"},
        {"motion_blur", R"({"angle": 720})", "angle is 720, outside -360..360"},
        {"custom", R"({"kernel": [0,0,1000,0,0, 0,0,0,0,0, 0,0,1,0,0, 0,0,0,0,0, 0,0,0,0,0]})",
         "kernel cell 3 is 1000, outside -999..999"},
        {"custom", R"({"kernel": [1,2,3]})", "kernel needs 25 whole numbers (a 5 x 5 grid, row by row)"},
        {"custom", R"({"kernel": [1.5]})", "kernel must be a list of 25 whole numbers"},
        {"custom", R"({"kernel": 4})", "kernel must be a list of 25 whole numbers"},
        {"shear", R"({"curve": [[0, 0], [1, 0.6]]})", "curve point 2 has offset outside -0.5..0.5"},
        {"shear", R"({"curve": [[0, 0], [0, 0.1], [1, 0]]})", "curve points must be sorted by strictly increasing y"},
        {"shear", R"({"curve": [[0, 0], [1.5, 0]]})", "curve point 2 has y outside 0..1"},
        {"shear", R"({"curve": [[0.1, 0], [1, 0]]})", "curve must start at y 0 and end at y 1"},
        {"shear", R"({"curve": [[0, 0]]})", "curve needs 2..16 points"},
        {"shear", R"({"curve": {"y": 0}})", "curve must be [[y, offset], ...]"},
        {"shear", R"({"curve": [[0, 0], [1]]})", "curve must be [[y, offset], ...] numbers"},
        {"blur_gallery", R"({"iris": false})", "Add a blur pin first"},
        {"blur_gallery", R"({"pins": []})", "Add a blur pin first"},
        {"blur_gallery", R"({"pins": {}})", "pins must be a list of pins"},
        {"blur_gallery", R"({"pins": [{"kind":"iris"},{"kind":"iris"},{"kind":"iris"},{"kind":"iris"},
                                      {"kind":"iris"},{"kind":"iris"},{"kind":"iris"},{"kind":"iris"},
                                      {"kind":"iris"}]})",
         "pins takes at most 8 pins - got 9"},
        {"blur_gallery", R"({"pins": [{"kind": "iris"}, {"kind": "tilt", "focus": 3}]})",
         "pins[1].focus is 3, outside 0..2"},
        {"blur_gallery", R"({"noise_type": "uniform", "noise_size": 30})",
         "noise_size has no effect when noise_type is uniform"},
        {"displace", R"({})", "Choose a displacement map"},
        {"displace", R"({"map": "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"})", "The displacement map is missing"},
        {"displace", R"({"map": "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})",
         "map must be a stored map sha (40 hex characters)"},
        {"wave", R"({"wavelength_min": 130, "wavelength_max": 120})",
         "wavelength_min (130) is above wavelength_max (120)"},
        {"wave", R"({"amplitude_min": 40.5})", "amplitude_min takes a whole number - got 40.5"},
        {"solarize", R"({"radius": 1})", R"(solarize has no parameter "radius" - it takes none)"},
        {"median", R"({"radius": 2, "amount": 1})", R"(median has no parameter "amount" - it takes radius)"},
        {"noise", R"({"distribution": "poisson"})", "distribution must be one of uniform, gaussian"},
        {"noise", R"({"monochromatic": 1})", "monochromatic must be true or false"},
        {"radial_blur", R"({"center": [0.5, 1.2]})", "center must be [x, y] fractions 0..1 of the layer"},
        {"radial_blur", R"({"center": [0.5]})", "center must be [x, y] fractions 0..1 of the layer"},
        {"tiles", R"({"color": "#FF88"})", R"(color must be a colour "#RRGGBB")"},
        {"tiles", R"({"fill": "transparent", "color": "#FFFFFF"})", "color has no effect when fill is transparent"},
        {"smart_sharpen", R"({"angle": 10})", "angle has no effect when remove is lens"},
        {"stylize", R"({"type": "emboss", "strength": 50})", "strength has no effect when type is emboss"},
        {"reduce_noise", R"({"red_strength": 3})", "red_strength has no effect when mode is basic"},
        {"oil_paint", R"({"lighting": false, "shine": 2})", "shine has no effect with the other values given"},
        {"extrude", R"({"type": "pyramids", "solid_front": true})",
         "solid_front has no effect when type=pyramids, depth_mode=random"},
        {"median", "null", "median values must be a map of parameter keys"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.id, c.json), c.message) << c.id << " " << c.json;
}

TEST(FilterWireCodec, AcceptedValuesAreNormalised) {
    EXPECT_EQ(valuesOf("motion_blur", R"({"angle": 120})").number("angle"), -60);
    EXPECT_EQ(valuesOf("motion_blur", R"({"angle": 135})").number("angle"), -45);
    // The value -300 is within -360..360 and folds to -300 + 360 = 60. remove has to be motion
    // here, as angle is refused under lens.
    EXPECT_EQ(valuesOf("smart_sharpen", R"({"remove": "motion", "angle": -300})").number("angle"), 60);
    EXPECT_EQ(valuesOf("twirl", R"({"angle": 999})").number("angle"), 999);  // no fold outside the two angles
    // What counts is the value, not the notation: 3.0 has no fraction and passes as a whole
    // number, while 2.5 is refused.
    EXPECT_EQ(valuesOf("box_blur", R"({"radius": 3.0})").number("radius"), 3);
    // The "#" may be left out and lower-case digits are read; the result is opaque.
    EXPECT_EQ(valuesOf("tiles", R"({"color": "ff8800"})").color("color"), 0xFFFF8800u);
    // A point is also read from an object with x and y, and members beyond those two are skipped
    // rather than refused. The 1 shows that the upper bound belongs to the range.
    EXPECT_EQ(valuesOf("radial_blur", R"({"center": {"x": 0.5, "y": 1, "note": "ignored"}})").point("center"),
              (PointValue{0.5, 1}));
    // Index 12 is the middle of the 5 x 5 grid, row 2 and column 2 counted from 0: 2 * 5 + 2. The
    // cells -999 and 999 show that both bounds are allowed.
    EXPECT_EQ(valuesOf("custom", R"({"kernel": [1.0,0,0,0,0, 0,0,0,0,0, 0,0,-999,0,0, 0,0,0,0,0, 0,0,0,0,999]})")
                  .kernel("kernel")[12],
              -999);
    EXPECT_EQ(valuesOf("displace", (R"({"map": ")" + kStoredMap + R"("})").c_str()).imageRef("map"), kStoredMap);
    // Equal bounds of a pair pass the cross-check.
    valuesOf("wave", R"({"amplitude_min": 35, "amplitude_max": 35})");
    // An empty map gives the defaults.
    EXPECT_EQ(valuesOf("gaussian_blur", "{}"), filterSpecById("gaussian_blur")->defaults());
}

TEST(FilterWireCodec, WritesOnlyTheParametersThatApply) {
    const FilterSpec& tiles = *filterSpecById("tiles");
    const FilterValues transparent =
        tiles.defaults()
            .withValue("fill", ChoiceValue{"transparent"})
            .withValue("color", ColorValue(0xFF123456u))
            .withValue("stray", NumberValue{1});  // keys the filter does not take are not written
    const Json wire = valuesToWire(tiles, transparent);
    EXPECT_FALSE(wire.contains("color"));
    // Comparing the text also fixes the key order and the notation: keys come in the order tiles,
    // max_offset, fill, seed, and whole numbers are written as 10.0.
    EXPECT_EQ(wire.dump(), R"({"tiles":10.0,"max_offset":10.0,"fill":"transparent","seed":1.0})");
    // Reading the written map gives the left-out parameter its default.
    const WireResult back = valuesFromWire(tiles, wire);
    ASSERT_TRUE(std::holds_alternative<WireOk>(back));
    // The colour 0xFF123456 set above is not recovered. It was hidden while fill was transparent,
    // so it was never written, and reading gives white.
    EXPECT_EQ(std::get<WireOk>(back).values.color("color"), 0xFFFFFFFFu);
    // A visible key without a value is written as null.
    EXPECT_TRUE(valuesToWire(tiles, FilterValues()).at("tiles").is_null());

    // Colours are written as "#RRGGBB" whatever alpha the value was made from.
    EXPECT_EQ(valuesToWire(tiles, tiles.defaults().withValue("color", ColorValue(0x00FF8800u))).at("color"), "#FF8800");
}

TEST(FilterWireCodec, NeverThrowsOnHostileMaps) {
    // Wrong top-level types, wrong member types and numbers at the edge of what fits: 1e308 is
    // close to the largest double, and 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit
    // integer. A conversion to an integer before the range check would go wrong on these.
    const char* hostile[] = {
        "null",
        "[]",
        "3",
        R"({"radius": null})",
        R"({"radius": 1e308})",
        R"({"radius": -1e308})",
        R"({"radius": [1]})",
        R"({"radius": {"x": 1}})",
        R"({"radius": 18446744073709551615})",
    };
    // Each text is tried on each filter, also on those without a radius. The results are dropped,
    // as the absence of an exception is the whole test.
    for (const char* json : hostile)
        for (const FilterSpec& spec : filterSpecs())
            EXPECT_NO_THROW(valuesFromWire(spec, Json::parse(json), holdsOnlyStoredMap)) << spec.id << json;
    EXPECT_EQ(errorOf("custom", R"({"kernel": [1e300,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0]})"),
              "kernel cell 1 is 1e+300, outside -999..999");
    // A long list is refused by its length without reading its points.
    Json longCurve = Json::array();
    // The points repeat y = 0 and so break the rule of increasing y as well; getting the message
    // about the count shows that the length is looked at first.
    for (int i = 0; i < 100000; ++i) longCurve.push_back(Json::array({0.0, 0.0}));
    const WireResult result = valuesFromWire(*filterSpecById("shear"), Json{{"curve", longCurve}});
    ASSERT_TRUE(std::holds_alternative<WireError>(result));
    EXPECT_EQ(std::get<WireError>(result).message, "curve needs 2..16 points");
}

// The values every declaration starts from, with a stored map where Displace needs one.
FilterValues startingValues(const FilterSpec& spec) {
    FilterValues values = spec.defaults();
    if (spec.id == "displace") values = values.withValue("map", ImageRefValue{kStoredMap});
    return values;
}

TEST(FilterWireCodec, EveryDeclarationsDefaultsRoundTrip) {
    for (const FilterSpec& spec : filterSpecs()) {
        SCOPED_TRACE(spec.id);
        const FilterValues values = startingValues(spec);
        const Json wire = valuesToWire(spec, values);
        // Text form, as a stored project holds it.
        const WireResult back = valuesFromWire(spec, Json::parse(wire.dump()), holdsOnlyStoredMap);
        const WireError* error = std::get_if<WireError>(&back);
        // The message is streamed only when the assertion fails, which is exactly when error is
        // not null.
        ASSERT_EQ(error, nullptr) << error->message;
        EXPECT_EQ(std::get<WireOk>(back).values, values);
        // Writing what was read must reproduce the same map, so repeated loading and saving does
        // not drift.
        EXPECT_EQ(valuesToWire(spec, std::get<WireOk>(back).values), wire);
    }
    // Without a map, Displace's defaults are refused by its cross-check.
    const FilterSpec& displace = *filterSpecById("displace");
    const WireResult refused =
        valuesFromWire(displace, valuesToWire(displace, displace.defaults()), holdsOnlyStoredMap);
    ASSERT_TRUE(std::holds_alternative<WireError>(refused));
    EXPECT_EQ(std::get<WireError>(refused).message, "Choose a displacement map");
}

TEST(FilterWireCodec, WireTextSurvivesAnotherJsonReader) {
    // Python's json reads the written maps and writes them back; ours must read the result
    // as the same values.
    Json all = Json::object();
    // One object keyed by filter id, so a single Python run covers all the filters.
    for (const FilterSpec& spec : filterSpecs()) all[spec.id] = valuesToWire(spec, startingValues(spec));
    // The script checks the maps from outside our own reader. Its count of 58 has to be raised
    // when a filter is declared, and its key list for tiles includes color because the default
    // fill is not transparent.
    const std::string echoed = test::runPython(
        "import json, sys\n"
        "maps = json.load(sys.stdin)\n"
        "assert len(maps) == 58\n"
        "assert maps['blur_gallery']['pins'][0]['kind'] == 'iris'\n"
        "assert list(maps['tiles']) == ['tiles', 'max_offset', 'fill', 'color', 'seed']\n"
        "sys.stdout.write(json.dumps(maps))\n",
        all.dump());
    const Json reread = Json::parse(echoed);
    for (const FilterSpec& spec : filterSpecs()) {
        const WireResult back = valuesFromWire(spec, reread.at(spec.id), holdsOnlyStoredMap);
        ASSERT_TRUE(std::holds_alternative<WireOk>(back)) << spec.id << ": " << std::get<WireError>(back).message;
        EXPECT_EQ(std::get<WireOk>(back).values, startingValues(spec)) << spec.id;
    }
}

}  // namespace
}  // namespace vd
