// The corner-art framework: the style, the radial fade, placement in a corner, the catalog and
// the rasteriser, with a small art of the test's own.
#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/corner_art_catalog.h"
#include "engine/generators/corner_art/corner_art_rasterizer.h"
#include "engine/generators/generator/decorative_math.h"
#include "engine/generators/registry/generator_installs.h"
#include "layers/generator/generator_bakers.h"
#include "layers/generator/generator_catalog.h"
#include "layers/generator/generator_recipe.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTransform>

#include <stdexcept>

namespace vd {
namespace {

using test::settle;

// A block in the origin corner, a quarter of each side, in the ramp's first colour at the
// style's opacity; "width" scales it. Fails without a ramp colour, as arts do.
class CornerBlockArt final : public CornerArt {
  public:
    const ParamsSchemaPtr& schema() const override {
        // The order of the fields is a contract: paint reads the width by its index, 1, so a field
        // put before it would change what is read.
        static const ParamsSchemaPtr instance = ParamsSchema::make(
            "cornerBlock", {artAnchorField(ArtAnchor::topLeft), {"width", ParamFieldKind::doubleField, Json(0.25)}});
        return instance;
    }
    void paint(Canvas& canvas, QSizeF size, const ParamValues& art, const ArtStyle& style,
               int64_t) const override {
        // Thrown while painting, this surfaces to whoever waits for the bake.
        if (style.ramp.empty()) throw std::runtime_error("cornerBlock needs a ramp colour");
        // The block is drawn at the origin whatever the anchor; withAnchor turns the canvas so
        // that it lands in the chosen corner.
        withAnchor(canvas, size, artAnchorOf(art), [&] {
            const double side = art.at(1).get<double>();
            canvas.drawRect(QRectF(0, 0, size.width() * side, size.height() * side),
                            Paint::fill(applyOpacity(style.ramp[0], style.opacity)));
        });
    }
};

// The catalog is shared by the whole process. Clearing it before adding the block leaves this art
// as the only entry, which the size and lookup checks rely on, and clearing it afterwards keeps
// the block out of other tests.
class CornerArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CornerArtCatalog::clearForTesting();
        CornerArtCatalog::add(std::make_shared<CornerBlockArt>());
        installGenerators();
    }
    void TearDown() override { CornerArtCatalog::clearForTesting(); }
};

TEST(ArtStyle, JsonAndTheResolvedStyle) {
    const ParamsSchemaPtr& schema = artStyleSchema();
    EXPECT_EQ(schema->defaults().toJson(), Json::object());
    const ArtStyle plain = toArtStyle(schema->fromJson(Json::object()));
    // An absent ramp resolves to a single opaque white, so default arts have a colour to paint
    // with.
    EXPECT_EQ(plain.ramp, std::vector<uint32_t>{0xFFFFFFFF});
    EXPECT_EQ(plain.opacity, 1.0);
    EXPECT_FALSE(plain.accentLine.has_value());
    // Entries that are not numbers are dropped from the ramp one by one, and 2.0 becomes the
    // integer 2, so [1,"x",2.0] reads as [1,2].
    const ParamValues read = schema->fromJson(Json::parse(R"({"ramp":[1,"x",2.0],"opacity":0.5,"accentLine":7})"));
    EXPECT_EQ(read.toJson().dump(), R"({"ramp":[1,2],"opacity":0.5,"accentLine":7})");
    EXPECT_EQ(read.signature(), "artStyle|ramp=1,2|opacity=0.5|accentLine=7");
    // Field 2 is the accent line. Null is a stored value meaning no line, and the signature spells
    // it out.
    const ParamValues cleared = read.with(2, nullptr);
    EXPECT_FALSE(toArtStyle(cleared).accentLine.has_value());
    EXPECT_EQ(cleared.signature(), "artStyle|ramp=1,2|opacity=0.5|accentLine=null");
}

TEST(ArtStyle, OpacityAndRadialFalloff) {
    // Opacity is clamped to 0 to 1 before it scales the alpha, so 1.7 changes nothing and -0.2
    // clears the alpha but keeps the colour. In the third case 128 × 0.5 gives 64.
    EXPECT_EQ(applyOpacity(0xFF123456, 1.7), 0xFF123456u);
    EXPECT_EQ(applyOpacity(0xFF123456, -0.2), 0x00123456u);
    EXPECT_EQ(applyOpacity(0x80123456, 0.5) >> 24, 64u);
    EXPECT_EQ(radialFalloff(0.4, 1), 1.0);
    // The strength is full at 0.4 of the radius and gone at 1, so 0.7, halfway between them, gives
    // 0.5. A radius of zero gives 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(radialFalloff(0.7, 1), 0.5);
    EXPECT_EQ(radialFalloff(1, 1), 0.0);
    EXPECT_EQ(radialFalloff(3, 0), 0.0);
}

TEST(CornerArtRasterizer, PixelSizesRoundAndClamp) {
    // Sizes round to the nearest pixel and are then held to 1 to 16384: 0.4 would round to 0 and
    // becomes 1. NaN and negative sizes become 1 as well.
    EXPECT_EQ(CornerArtRasterizer::pixelSize(0.4, 20000), (RasterSize{1, 16384}));
    EXPECT_EQ(CornerArtRasterizer::pixelSize(99.5, 10.49), (RasterSize{100, 10}));
    EXPECT_EQ(CornerArtRasterizer::pixelSize(std::nan(""), -3), (RasterSize{1, 1}));
}

TEST_F(CornerArtTest, TheCatalogFindsArtsByTokenAndTheRecipeCodecReadsThem) {
    EXPECT_NE(CornerArtCatalog::find("cornerBlock"), nullptr);
    EXPECT_EQ(CornerArtCatalog::find("tree"), nullptr);
    ASSERT_EQ(CornerArtCatalog::defaultsByToken().size(), 1u);
    EXPECT_EQ(CornerArtCatalog::defaultsByToken()[0].second.signature(), "cornerBlock|anchor=topLeft|width=0.25");
    EXPECT_EQ(GeneratorCatalog::artStyle(), artStyleSchema());
    const char* text = R"({"family":"art","token":"cornerBlock","seed":3,"art":{"anchor":"bottomRight"},"style":{"opacity":0.5}})";
    const GeneratorRecipe recipe = GeneratorRecipe::fromJson(Json::parse(text));
    ASSERT_EQ(recipe.family(), GeneratorFamily::art);
    // The text comes back character for character, so key order is kept and the default width is
    // not added.
    EXPECT_EQ(recipe.toJson().dump(), text);
    // Unlike the JSON, the signature spells out the defaults: the width, and the white ramp as
    // 4294967295, which is 0xFFFFFFFF.
    EXPECT_EQ(recipe.signature(),
              "art|cornerBlock|anchor=bottomRight|width=0.25|seed=3|artStyle|ramp=4294967295|opacity=0.5|accentLine=null");
}

TEST_F(CornerArtTest, AnAnchoredArtIsTheTopLeftOneTurnedAboutTheCentre) {
    const auto bake = [](const char* anchor) {
        const Json json = {{"family", "art"}, {"token", "cornerBlock"}, {"art", {{"anchor", anchor}}}};
        return settle(GeneratorBakers::bake(GeneratorRecipe::fromJson(json), {200, 100}));
    };
    const QImage topLeft = bake("topLeft");
    const QImage bottomRight = bake("bottomRight");
    ASSERT_EQ(bottomRight.size(), QSize(200, 100));
    // The canvas is twice as wide as it is high, so the comparison also covers a half turn about
    // the centre of an oblong.
    EXPECT_EQ(bottomRight, topLeft.transformed(QTransform().rotate(180)));
    EXPECT_EQ(topLeft.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(topLeft.pixelColor(199, 99).alpha(), 0);
    EXPECT_EQ(bake("topRight").pixelColor(190, 10), QColor(Qt::white));
    // The centre anchor leaves the canvas unturned, so this art paints as it does at the top left.
    EXPECT_EQ(bake("center"), topLeft);
}

TEST_F(CornerArtTest, AnArtThatCannotPaintFailsTheBake) {
    // An explicit empty ramp stays empty; only a missing one becomes white.
    const Json json = {{"family", "art"}, {"token", "cornerBlock"}, {"style", {{"ramp", Json::array()}}}};
    EXPECT_THROW(settle(GeneratorBakers::bake(GeneratorRecipe::fromJson(json), {8, 8})), std::runtime_error);
}

}  // namespace
}  // namespace vd
