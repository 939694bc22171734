// The spotlight's and magnifier's clamps, the spotlight's document rectangle and their copies.
#include "layers/materials/layer_material.h"
#include "layers/overlay/magnifier_layer.h"
#include "layers/overlay/spotlight_layer.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <numbers>

namespace vd {
namespace {

LayerCommon common(glm::dmat4 transform = glm::dmat4(1.0)) {
    LayerCommon c;
    c.id = "O";
    c.name = "Overlay";
    c.bounds = QRectF(0, 0, 10, 10);
    c.transform = transform;
    return c;
}

TEST(SpotlightLayer, ClampsAndDocumentRectangle) {
    const SpotlightLayer dark(common(), SpotlightFields{ShapeType::star, 1.4, 500, 0xFF000000u});
    EXPECT_EQ(dark.fields().darkness, 1.0);
    EXPECT_EQ(dark.fields().feather, 400.0);
    EXPECT_EQ(SpotlightLayer(common(), SpotlightFields{ShapeType::ellipse, -0.2}).fields().darkness, 0.0);
    EXPECT_THROW(SpotlightLayer(common(), SpotlightFields{ShapeType::ellipse, NAN}), std::invalid_argument);

    // A layer moved by (10, 20): the document lies at (-10, -20) in its coordinates.
    const SpotlightLayer moved(common(glm::translate(glm::dmat4(1.0), glm::dvec3(10, 20, 0))), {});
    EXPECT_EQ(moved.documentRectInLocal(100, 50), QRectF(-10, -20, 100, 50));
    // A layer turned a quarter: the box of the document's mapped corners.
    const SpotlightLayer turned(common(glm::rotate(glm::dmat4(1.0), std::numbers::pi / 2, glm::dvec3(0, 0, 1))), {});
    const QRectF box = turned.documentRectInLocal(100, 50);
    EXPECT_NEAR(box.width(), 50, 1e-9);
    EXPECT_NEAR(box.height(), 100, 1e-9);
    // A transform that cannot be inverted leaves the document rectangle as it is.
    const SpotlightLayer flat(common(glm::scale(glm::dmat4(1.0), glm::dvec3(0, 1, 1))), {});
    EXPECT_EQ(flat.documentRectInLocal(100, 50), QRectF(0, 0, 100, 50));
}

TEST(MagnifierLayer, ClampsGlassAndCopiesThatKeepTheMaterial) {
    MagnifierFields f;
    f.zoom = 40;
    f.cornerRadius = -3;
    f.refraction = 9;
    f.borderWidth = 90;
    const MagnifierLayer lens(common(), f);
    EXPECT_EQ(lens.fields().zoom, 16.0);
    EXPECT_EQ(lens.fields().cornerRadius, 0.0);
    EXPECT_EQ(lens.fields().refraction, 3.0);
    EXPECT_EQ(lens.fields().borderWidth, 40.0);
    EXPECT_TRUE(lens.hasGlass());
    EXPECT_FALSE(MagnifierLayer(common(), MagnifierFields{.refraction = 0.001}).hasGlass());
    // A copy that sets a material keeps it; it is not silently dropped.
    LayerCommon withMaterial = lens.common();
    withMaterial.material = MaterialRegistry::fromJson(
        Json::parse(R"({"type":"solid","presetId":"","opacity":1.0,"color":4281558681,"roughness":0.5})"));
    EXPECT_TRUE(lens.copyWithCommon(withMaterial)->common().material);
}

}  // namespace
}  // namespace vd
