#include "core/units/document_unit.h"
#include "core/units/layer_motion_unit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace vd {
namespace {

TEST(SanitizeDocumentDpi, KeepsFiniteNumbersFromOneToTenThousand) {
    using json = Json;
    struct Case {
        json value;
        double expected;
    };
    const Case cases[] = {
        {300, 300},
        {72.5, 72.5},
        {1, 1},
        {10000, 10000},
        {10000u, 10000},
        {0.5, 96},
        {0, 96},
        {10001, 96},
        {20000, 96},
        {-300, 96},
        {"300", 96},
        {json(), 96},
        {true, 96},
        {json::array({300}), 96},
        {std::numeric_limits<double>::quiet_NaN(), 96},
        {std::numeric_limits<double>::infinity(), 96},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitizeDocumentDpi(c.value), c.expected) << c.value.dump();
}

TEST(EnumTextForms, NameAfterTheEnumerationsName) {
    EXPECT_EQ(toString(DocumentUnit::px), "DocumentUnit.px");
    EXPECT_EQ(toString(DocumentUnit::inch), "DocumentUnit.inch");
    EXPECT_EQ(documentUnitFromName("mm"), DocumentUnit::mm);
    EXPECT_FALSE(documentUnitFromName("in"));
    EXPECT_EQ(toString(LayerMotionUnit::letter), "LayerMotionUnit.letter");
}

TEST(LayerMotionUnitJson, WrittenOnlyWhenNotWholeAndReadLeniently) {
    for (LayerMotionUnit unit :
         {LayerMotionUnit::whole, LayerMotionUnit::line, LayerMotionUnit::word, LayerMotionUnit::letter}) {
        Json phase = Json::object();
        writeLayerMotionUnit(phase, unit);
        EXPECT_EQ(phase.contains("unit"), unit != LayerMotionUnit::whole);
        EXPECT_EQ(layerMotionUnitFromJson(phase), unit);
    }
    EXPECT_EQ(layerMotionUnitFromJson({{"unit", "sentence"}}), LayerMotionUnit::whole);
    EXPECT_EQ(layerMotionUnitFromJson({{"unit", 2}}), LayerMotionUnit::whole);
    EXPECT_EQ(layerMotionUnitFromJson(Json::array()), LayerMotionUnit::whole);
}

}  // namespace
}  // namespace vd
