// Watermark settings in their JSON form, the stamp's measurement and placement, and the
// painted result.
#include "engine/watermark/watermark_renderer.h"
#include "engine/watermark/watermark_settings.h"

#include "framework/canvas/canvas.h"

#include <QImage>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

WatermarkSettings textStamp(std::string text = "Vireldeck") {
    WatermarkSettings settings;
    settings.enabled = true;
    settings.text = std::move(text);
    return settings;
}

TEST(WatermarkSettingsTest, DefaultsWriteTheDocumentedJson) {
    const Json json = WatermarkSettings().toJson();
    EXPECT_EQ(json.dump(),
              R"({"enabled":false,"text":"","mode":"anchor","anchor":"bottomRight","marginFraction":0.03,)"
              R"("customX":0.5,"customY":0.5,"tileSpacingFraction":0.25,"tileAngleDegrees":-30.0,)"
              R"("sizeFraction":0.06,"opacity":0.7,"textColor":4294967295,"fontWeight":500,"fontStyle":"normal"})");
    EXPECT_EQ(WatermarkSettings::fromJson(json), WatermarkSettings());
    EXPECT_EQ(WatermarkSettings::fromJson(Json::object()), WatermarkSettings());

    WatermarkSettings full = textStamp();
    full.logoAssetId = "logo1";
    full.fontFamily = "Inter";
    full.mode = WatermarkLayoutMode::tiled;
    full.anchor = WatermarkAnchor::topCenter;
    full.fontStyle = WatermarkFontStyle::italic;
    full.customPosition = QPointF(0.25, 0.75);
    EXPECT_EQ(WatermarkSettings::fromJson(full.toJson()), full);
    EXPECT_EQ(WatermarkSettings::fromJson(full.toJson()).hash(), full.hash());
}

TEST(WatermarkSettingsTest, ReadsLenientlyButRefusesMembersOfAnotherType) {
    const WatermarkSettings read = WatermarkSettings::fromJson(Json::parse(
        R"({"fontWeight":450,"textColor":4278190335,"mode":"diagonal","anchor":7,"fontStyle":"oblique","text":null})"));
    EXPECT_EQ(read.fontWeight, 500);
    EXPECT_EQ(read.textColor, 0xFF0000FFu);
    EXPECT_EQ(read.mode, WatermarkLayoutMode::anchor);
    EXPECT_EQ(read.anchor, WatermarkAnchor::bottomRight);
    EXPECT_EQ(read.fontStyle, WatermarkFontStyle::normal);
    EXPECT_EQ(WatermarkSettings::fromJson(Json::parse(R"({"fontWeight":700.9})")).fontWeight, 700);
    for (const char* bad : {R"({"opacity":"0.5"})", R"({"enabled":"yes"})", R"({"text":3})", R"({"logoAssetId":true})",
                            R"({"textColor":"white"})"}) {
        EXPECT_THROW(WatermarkSettings::fromJson(Json::parse(bad)), std::invalid_argument) << bad;
    }
}

TEST(WatermarkSettingsTest, ContentAndDefaultness) {
    EXPECT_FALSE(textStamp("   ").hasContent());
    WatermarkSettings off = textStamp();
    off.enabled = false;
    EXPECT_FALSE(off.hasContent());
    EXPECT_FALSE(off.isDefault());
    WatermarkSettings logoOnly;
    logoOnly.enabled = true;
    logoOnly.logoAssetId = "a";
    EXPECT_TRUE(logoOnly.hasContent());
    EXPECT_EQ(logoOnly.copyWith(std::optional<std::string>()).logoAssetId, std::nullopt);
    EXPECT_EQ(logoOnly.copyWith().logoAssetId, "a");
}

TEST(WatermarkRendererTest, MeasuresAndPlacesTheStamp) {
    const WatermarkSettings settings = textStamp();
    const auto stamp = WatermarkRenderer::measure(QSizeF(1000, 500), settings, nullptr);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_DOUBLE_EQ(stamp->height, 30);
    const QRectF rect = WatermarkRenderer::stampRect(QSizeF(1000, 500), settings, *stamp);
    EXPECT_DOUBLE_EQ(rect.right(), 985);
    EXPECT_DOUBLE_EQ(rect.bottom(), 485);

    EXPECT_DOUBLE_EQ(WatermarkRenderer::measure(QSizeF(20, 20), settings, nullptr)->height, 4);
    EXPECT_FALSE(WatermarkRenderer::measure(QSizeF(3, 300), settings, nullptr).has_value());

    QImage logo(200, 100, QImage::Format_RGBA8888_Premultiplied);
    logo.fill(Qt::red);
    WatermarkSettings withLogo = settings;
    withLogo.logoAssetId = "logo";
    const auto both = WatermarkRenderer::measure(QSizeF(1000, 500), withLogo, &logo);
    EXPECT_DOUBLE_EQ(both->logoWidth, 60);
    EXPECT_DOUBLE_EQ(both->gap, 9);
    EXPECT_DOUBLE_EQ(both->width, 60 + 9 + both->textWidth);

    WatermarkSettings free = withLogo;
    free.mode = WatermarkLayoutMode::free;
    free.customPosition = QPointF(0, 0);
    const QRectF freeRect = WatermarkRenderer::stampRect(QSizeF(1000, 500), free, *both);
    EXPECT_EQ(freeRect.center(), QPointF(0, 0));
}

QImage painted(const WatermarkSettings& settings, QSize size, const QImage* logo = nullptr) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::black);
    Canvas canvas(image);
    WatermarkRenderer::paint(canvas, QSizeF(size), settings, logo);
    return image;
}

QRect changedArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) area |= QRect(x, y, 1, 1);
    return area;
}

TEST(WatermarkRendererTest, PaintsInsideTheStampAtItsOpacity) {
    QImage logo(200, 100, QImage::Format_RGBA8888_Premultiplied);
    logo.fill(Qt::white);
    WatermarkSettings settings;
    settings.enabled = true;
    settings.logoAssetId = "logo";
    settings.opacity = 0.5;
    const QImage image = painted(settings, QSize(1000, 500), &logo);
    // A logo-only stamp: 60 × 30 at the bottom right, 15 in from both edges.
    EXPECT_EQ(changedArea(image), QRect(925, 455, 60, 30));
    EXPECT_NEAR(qRed(image.pixel(950, 470)), 128, 1);

    EXPECT_TRUE(changedArea(painted(textStamp("   "), QSize(200, 100))).isNull());
}

TEST(WatermarkRendererTest, TilesTheCanvasAndRefusesPatternsThatCannotEnd) {
    WatermarkSettings tiled = textStamp("X");
    tiled.mode = WatermarkLayoutMode::tiled;
    tiled.tileAngleDegrees = 0;
    tiled.tileSpacingFraction = 0;
    const QRect covered = changedArea(painted(tiled, QSize(120, 80)));
    EXPECT_EQ(covered, QRect(0, 0, 120, 80).intersected(covered));
    EXPECT_GT(covered.width(), 100);
    EXPECT_GT(covered.height(), 60);

    // A spacing that cancels the stamp width would never advance; a tiny stamp over a huge
    // canvas would mean millions of draws. Both paint nothing and return.
    tiled.tileSpacingFraction = -10;
    EXPECT_TRUE(changedArea(painted(tiled, QSize(120, 80))).isNull());
    tiled.tileSpacingFraction = 0;
    tiled.sizeFraction = 0;
    EXPECT_FALSE(WatermarkRenderer::measure(QSizeF(60000, 60000), tiled, nullptr) == std::nullopt);
    QImage tinyTarget(4, 4, QImage::Format_RGBA8888_Premultiplied);
    Canvas canvas(tinyTarget);
    WatermarkRenderer::paint(canvas, QSizeF(60000, 60000), tiled, nullptr);  // returns at once
}

}  // namespace
}  // namespace vd
