// The layer codec's "textWrap" member: written for every layer whose wrap is set, always with its
// offset; read back onto the six kinds that take a wrap and dropped from every other kind.
#include "layers/text_wrap/text_wrap.h"
#include "services/project/layer_codec.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Encodes a real 2 by 2 picture in memory, the same size that the image cases below state as their
// source width and height.
QByteArray png() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Built on the first call and shared afterwards, so every load returns the same bytes. The GIF
// entry holds just the six-byte format signature and no frames.
const std::map<std::string, QByteArray>& assets() {
    static const std::map<std::string, QByteArray> all{{"assets/L_a.png", png()}, {"assets/L_anim.gif", "GIF89a"}};
    return all;
}

// Serves as the asset loader for both tests; a reference outside the map gives nullopt.
std::optional<QByteArray> load(const std::string& reference) {
    const auto found = assets().find(reference);
    return found == assets().end() ? std::nullopt : std::optional<QByteArray>(found->second);
}

// Merges the kind's members into a base that has no "type", so the kind text must supply one. A
// member present in both would take the kind's value.
Json layer(const char* kind) {
    Json json = Json::parse(R"({"id":"L","name":"Layer","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],
                                "bounds":[0,0,40,30]})");
    json.update(Json::parse(kind));
    return json;
}

TEST(TextWrapJson, SixKindsKeepTheirWrapAndOthersDropIt) {
    struct Case {
        const char* kind;
        const char* wrap;
        const char* written;  // nullptr: the kind drops the member
    };
    // The expected texts show how the wrap is normalized. A missing offset, or a non-numeric one
    // such as "wide", becomes 12.0, while -3 is kept and written as -3.0. The side "both" is left
    // out on writing, as is the unknown "up", but "left" and "largest" stay. Edges need four
    // numbers: [1,2,3,4] is kept and [1,2,3] is dropped. An image keeps its wrap, yet the same
    // image with an "animated" member loses it.
    const Case cases[] = {
        {R"({"type":"vector_icon","svgPath":"M0 0L10 10Z"})", R"({"mode":"boundingBox","edges":[1,2,3,4]})",
         R"({"mode":"boundingBox","offset":12.0,"edges":[1.0,2.0,3.0,4.0]})"},
        {R"({"type":"shape","shapeType":"ellipse"})", R"({"mode":"contour"})", R"({"mode":"contour","offset":12.0})"},
        {R"({"type":"path","path":{"anchors":[{"x":0,"y":0},{"x":5,"y":5},{"x":0,"y":5}],"closed":true}})",
         R"({"mode":"jumpObject","offset":-3,"side":"largest"})",
         R"({"mode":"jumpObject","offset":-3.0,"side":"largest"})"},
        {R"({"type":"image","assetRef":"assets/L_a.png","sourceWidth":2,"sourceHeight":2,"fileName":"a.png"})",
         R"({"mode":"contour","offset":4.5,"side":"both"})", R"({"mode":"contour","offset":4.5})"},
        {R"({"type":"smartObject"})", R"({"mode":"boundingBox","offset":"wide","side":"up"})",
         R"({"mode":"boundingBox","offset":12.0})"},
        {R"({"type":"group","children":[]})", R"({"mode":"contour","side":"left","edges":[1,2,3]})",
         R"({"mode":"contour","offset":12.0,"side":"left"})"},
        {R"({"type":"text","content":"Hi","fontSize":12,"fillStyle":{"type":"solid","color":4278190080}})", R"({"mode":"contour"})", nullptr},
        {R"({"type":"line","startX":0,"startY":0,"endX":100,"endY":5})", R"({"mode":"contour"})", nullptr},
        {R"({"type":"image","assetRef":"assets/L_a.png","sourceWidth":2,"sourceHeight":2,"fileName":"a.png",
            "animated":{"assetRef":"assets/L_anim.gif","durationsMs":[40]}})",
         R"({"mode":"contour"})", nullptr},
    };
    for (const Case& c : cases) {
        Json json = layer(c.kind);
        // The wrap is added last, to the finished layer JSON, so the same member is offered to
        // kinds that take it and kinds that do not.
        json["textWrap"] = Json::parse(c.wrap);
        const LayerPtr read = layerFromJson(json, load);
        const LayerJson written = layerToJson(*read);
        // For the dropping kinds both sides are checked: the layer has no wrap in memory and the
        // writer adds no member.
        if (c.written == nullptr) {
            EXPECT_EQ(read->textWrap(), nullptr) << c.kind;
            EXPECT_FALSE(written.json.contains("textWrap")) << c.kind;
            continue;
        }
        // Stops the test if the wrap is missing, since the next check reads the written member.
        ASSERT_NE(read->textWrap(), nullptr) << c.kind;
        // Dumps are compared because 12 and 12.0 are equal as Json values but differ as text, and
        // the written form uses floating-point numbers.
        EXPECT_EQ(written.json["textWrap"].dump(), Json::parse(c.written).dump()) << c.kind;
        // And reading what was written gives the same layer.
        EXPECT_TRUE(layerFromJson(written.json, load)->equals(*read)) << c.kind;
    }
}

TEST(TextWrapJson, UnusableMembersLeaveNoWrapAndNoneIsWrittenWithoutOne) {
    // In order: a mode with the wrong letter case, an object without a mode, and an array, a
    // string and null in place of an object. An ellipse does take a wrap, as the test above shows,
    // so its absence here is due to the member alone. None of these may throw.
    for (const char* wrap : {R"({"mode":"Contour"})", R"({"offset":3})", R"([1,2])", R"("contour")", "null"}) {
        Json json = layer(R"({"type":"shape","shapeType":"ellipse"})");
        json["textWrap"] = Json::parse(wrap);
        const LayerPtr read = layerFromJson(json, load);
        EXPECT_EQ(read->textWrap(), nullptr) << wrap;
        EXPECT_FALSE(layerToJson(*read).json.contains("textWrap")) << wrap;
    }
}

}  // namespace
}  // namespace vd
