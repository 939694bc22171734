// Which layers make the composite of each variant and in what order, and the picture's size.
#include "services/export/appicon/appicon_export_service.h"
#include "services/export/appicon/appicon_managed_groups.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "layers/drawing/drawing_layer.h"
#include "layers/group/group_layer.h"
#include "engine/flatten/layer_siblings_painter.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

LayerPtr free(const std::string& id, bool visible = true) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    common.isVisible = visible;
    common.bounds = QRectF(0, 0, 10, 10);
    return std::make_shared<DrawingLayer>(common, std::vector<Stroke>{});
}

LayerPtr managed(const std::string& name, bool visible = true) {
    LayerCommon common;
    common.id = "id:" + name;
    common.name = name;
    common.isVisible = visible;
    return std::make_shared<GroupLayer>(common, std::vector<LayerPtr>{});
}

// A design with every managed group, the light ones hidden as the studio does while the dark
// variant is edited, free layers between them, and a plain layer that merely has a managed name.
EditorDocumentState design() {
    EditorDocumentState doc;
    doc.canvasSize = QSizeF(1024, 1024);
    doc.isBackgroundTransparent = false;
    doc.layers = {free("under"),
                  managed("Background", false),
                  managed("Background · Dark"),
                  free("glow", false),
                  managed("Foreground", false),
                  managed("Foreground · Dark"),
                  managed("Monochrome"),
                  managed("Tile"),
                  free("Badge"),  // a drawing named like a group stays a free layer
                  managed("Border"),
                  managed("Badge"),
                  free("top")};
    return doc;
}

std::vector<std::string> names(const EditorDocumentState& doc) {
    std::vector<std::string> out;
    for (const LayerPtr& layer : doc.layers) out.push_back(layer->name() + (layer->isVisible() ? "" : " (hidden)"));
    return out;
}

std::vector<std::shared_ptr<const GroupLayer>> compositeGroups(const EditorDocumentState& doc, bool dark) {
    return {findAppIconGroup(doc, dark ? "Background · Dark" : "Background"), findAppIconGroup(doc, "Tile"),
            findAppIconGroup(doc, dark ? "Foreground · Dark" : "Foreground"), findAppIconGroup(doc, "Border"),
            findAppIconGroup(doc, "Badge")};
}

TEST(AppIconVariantDocumentTest, KeepsTheVariantsGroupsInCompositeOrderWithFreeLayersInTheirBuckets) {
    const EditorDocumentState doc = design();
    const AppIconFreeLayers free = appIconFreeLayers(doc);
    ASSERT_EQ(free.entries.size(), 4u);
    EXPECT_EQ(free.entries[2].docIndex, 8u);
    EXPECT_EQ(free.before(8).size(), 2u);
    EXPECT_EQ(free.after(8).size(), 1u);

    struct Case {
        bool dark;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{false,
               {"under", "Background", "glow (hidden)", "Tile", "Foreground", "Badge", "Border", "Badge", "top"}},
          Case{true,
               {"under", "Background · Dark", "glow (hidden)", "Tile", "Foreground · Dark", "Badge", "Border", "Badge",
                "top"}}}) {
        const EditorDocumentState variant = appIconVariantDocument(doc, compositeGroups(doc, c.dark), free);
        EXPECT_EQ(names(variant), c.expected) << (c.dark ? "dark" : "light");
        EXPECT_TRUE(variant.isBackgroundTransparent);
        EXPECT_EQ(variant.canvasSize, doc.canvasSize);
    }
}

TEST(AppIconVariantDocumentTest, ADesignWithoutManagedGroupsKeepsItsFreeLayersAlone) {
    EditorDocumentState doc;
    doc.layers = {free("a"), free("b", false)};
    const EditorDocumentState variant =
        appIconVariantDocument(doc, compositeGroups(doc, false), appIconFreeLayers(doc));
    EXPECT_EQ(names(variant), (std::vector<std::string>{"a", "b (hidden)"}));
}

class AppIconRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installLayerSiblingsPainter(
            [this](Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass& pass) {
                painted.clear();
                for (const LayerPtr& layer : layers) painted.push_back(layer->name());
                canvas.drawRect(QRectF(QPointF(0, 0), pass.canvasSize), Paint::fill(0xFF336699u));
            });
    }
    void TearDown() override { installLayerSiblingsPainter({}); }

    std::vector<std::string> painted;
};

TEST_F(AppIconRenderTest, RendersTheVariantAtTheAskedWidth) {
    EditorDocumentState doc = design();
    const QImage square = test::settle(AppIconExportService().renderComposite(doc, 128, AppIconVariant::dark));
    EXPECT_EQ(square.size(), QSize(128, 128));
    EXPECT_EQ(painted.at(1), "Background · Dark");
    EXPECT_EQ(std::count(painted.begin(), painted.end(), "Monochrome"), 0);

    doc.canvasSize = QSizeF(1000, 500);
    const QImage wide = test::settle(AppIconExportService().renderComposite(doc, 256, AppIconVariant::light));
    EXPECT_EQ(wide.size(), QSize(256, 128));
    EXPECT_EQ(wide.pixel(255, 127), qRgba(0x33, 0x66, 0x99, 255));
    EXPECT_EQ(painted.at(1), "Background");

    EXPECT_THROW(test::settle(AppIconExportService().renderComposite(doc, 0, AppIconVariant::light)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace vd
