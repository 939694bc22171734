// The text wrap setting: its JSON member read and written as stored files carry it, its offsets
// and equality, and setting it on the kinds that take one.
#include "layers/text_wrap/kinds/layer_text_wrap_gate.h"
#include "layers/text_wrap/text_wrap.h"

#include "layers/group/group_layer.h"
#include "layers/image/animated_image_layer.h"
#include "layers/image/image_layer.h"
#include "layers/line/line_layer.h"
#include "layers/path/path_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "layers/text/text_layer.h"
#include "layers/vector_icon/vector_icon_layer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace vd {
namespace {

TEST(TextWrap, ReadsWhatItCanAndWritesTheStoredForm) {
    struct Case {
        const char* json;
        const char* written;  // nullptr: no wrap at all
    };
    const Case cases[] = {
        {R"({"mode":"contour"})", R"({"mode":"contour","offset":12.0})"},
        {R"({"mode":"jumpObject","offset":-2.5,"side":"right"})", R"({"mode":"jumpObject","offset":-2.5,"side":"right"})"},
        {R"({"mode":"boundingBox","offset":0,"edges":[1,2,3,4],"side":"largest"})",
         R"({"mode":"boundingBox","offset":0.0,"edges":[1.0,2.0,3.0,4.0],"side":"largest"})"},
        {R"({"mode":"contour","offset":"7","side":"both"})", R"({"mode":"contour","offset":12.0})"},
        {R"({"mode":"contour","edges":[1,2,3]})", R"({"mode":"contour","offset":12.0})"},
        {R"({"mode":"contour","edges":[1,"2",3,4]})", R"({"mode":"contour","offset":12.0})"},
        {R"({"mode":"contour","edges":[1,2,3,4,5]})", R"({"mode":"contour","offset":12.0})"},
        {R"({"mode":"contour","side":"Left"})", R"({"mode":"contour","offset":12.0})"},
        {R"({"mode":"Contour"})", nullptr},
        {R"({"offset":4})", nullptr},
        {R"({"mode":3})", nullptr},
        {R"(["contour"])", nullptr},
        {R"("contour")", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<TextWrap> wrap = TextWrap::fromJson(Json::parse(c.json));
        ASSERT_EQ(wrap.has_value(), c.written != nullptr) << c.json;
        if (wrap) {
            EXPECT_EQ(wrap->toJson().dump(), Json::parse(c.written).dump()) << c.json;
        }
    }
    const TextWrap edges = *TextWrap::fromJson(Json::parse(R"({"mode":"contour","edges":[1,2,3,4]})"));
    EXPECT_EQ(edges.edges, (std::array<double, 4>{1, 2, 3, 4}));  // top, left, bottom, right
}

TEST(TextWrap, OffsetsEqualityAndCopies) {
    const TextWrap uniform{TextWrapMode::contour, 7};
    EXPECT_EQ(uniform.resolvedOffsets(), (std::array<double, 4>{7, 7, 7, 7}));
    const TextWrap edged = uniform.copyWith(std::nullopt, std::nullopt, std::array<double, 4>{1, 2, 3, 4});
    EXPECT_EQ(edged.resolvedOffsets(), (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_NE(edged, uniform);
    EXPECT_EQ(edged.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true), uniform);

    const TextWrap negativeZero{TextWrapMode::contour, -0.0};
    const TextWrap zero{TextWrapMode::contour, 0.0};
    EXPECT_EQ(negativeZero, zero);
    EXPECT_EQ(negativeZero.hash(), zero.hash());
    EXPECT_NE(zero.copyWith(TextWrapMode::jumpObject), zero);
    EXPECT_NE(zero.copyWith(std::nullopt, std::nullopt, std::nullopt, TextWrapSide::left), zero);
    EXPECT_THROW(zero.copyWith(std::nullopt, std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(zero.copyWith(std::nullopt, std::nullopt, std::array<double, 4>{0, std::nan(""), 0, 0}),
                 std::invalid_argument);
}

LayerCommon common(const std::string& id) {
    LayerCommon c;
    c.id = id;
    c.name = id;
    c.bounds = QRectF(0, 0, 40, 30);
    return c;
}

TEST(WithTextWrap, SetsAndClearsOnTheSixKindsAndLeavesOthersAlone) {
    PathLayerFields path;
    path.path.anchors = {PathAnchor{{0, 0}}, PathAnchor{{5, 5}}};
    ImageLayerFields image;
    image.sourceWidth = 2;
    image.sourceHeight = 2;
    image.fileName = "a.png";
    const std::vector<LayerPtr> takers{
        std::make_shared<VectorIconLayer>(common("icon"), "M0 0L10 10Z", QSizeF(10, 10), std::nullopt),
        std::make_shared<SmartObjectLayer>(common("smart"), SmartObjectFields{}),
        std::make_shared<ShapeLayer>(common("shape"), ShapeLayerFields{}),
        std::make_shared<PathLayer>(common("path"), path),
        std::make_shared<ImageLayer>(common("image"), QByteArray("png"), image),
        std::make_shared<GroupLayer>(common("group"), std::vector<LayerPtr>{}),
    };
    const TextWrap wrap{TextWrapMode::contour, 5, std::array<double, 4>{1, 2, 3, 4}, TextWrapSide::largest};
    for (const LayerPtr& layer : takers) {
        EXPECT_TRUE(takesTextWrap(*layer)) << layer->id();
        const LayerPtr wrapped = withTextWrap(layer, wrap);
        ASSERT_NE(wrapped->textWrap(), nullptr) << layer->id();
        EXPECT_EQ(*wrapped->textWrap(), wrap) << layer->id();
        EXPECT_FALSE(wrapped->equals(*layer)) << layer->id();
        EXPECT_NE(wrapped->hash(), layer->hash()) << layer->id();
        EXPECT_EQ(wrapped->kindName(), layer->kindName());
        const LayerPtr cleared = withTextWrap(wrapped, std::nullopt);
        EXPECT_EQ(cleared->textWrap(), nullptr) << layer->id();
        EXPECT_TRUE(cleared->equals(*layer)) << layer->id();
    }

    const std::vector<LayerPtr> others{
        std::make_shared<TextLayer>(common("text"), TextLayerFields{}),
        std::make_shared<LineLayer>(common("line"), LineLayerFields{}),
        std::make_shared<AnimatedImageLayer>(common("animated"), QByteArray("GIF89a"), QByteArray("png"),
                                             std::vector<int>{40}),
    };
    for (const LayerPtr& layer : others) {
        EXPECT_FALSE(takesTextWrap(*layer)) << layer->id();
        EXPECT_EQ(withTextWrap(layer, wrap), layer) << layer->id();
    }
}

}  // namespace
}  // namespace vd
