// Legacy text box growth with a stub measurement: who grows, by how much, and that unchanged
// lists and groups come back as the same objects.
#include "layers/migration/legacy_text_box_migration.h"

#include <gtest/gtest.h>

#include <map>

namespace vd {
namespace {

// With the default flags this is a box that may grow. Each flag changed on its own makes it one
// that must be left alone: no explicit line height, text on a path, or empty content.
class StubText : public EditorLayerKind<StubText>, public LegacyTextBox {
  public:
    StubText(std::string id, double height, bool lineHeight = true, bool onPath = false, bool empty = false)
        : EditorLayerKind(LayerCommon{.id = std::move(id), .bounds = QRectF(10, 20, 100, height)}),
          _lineHeight(lineHeight),
          _onPath(onPath),
          _empty(empty) {}
    std::string_view kindName() const override { return "text"; }
    void render(Canvas&, const LayerRenderContext&) const override {}
    bool hasExplicitLineHeight() const override { return _lineHeight; }
    bool isOnPath() const override { return _onPath; }
    bool hasEmptyContent() const override { return _empty; }

  private:
    // Layers are compared by pointer in these tests, so the stubs need no real equality or hash.
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
    bool _lineHeight, _onPath, _empty;
};

class StubGroup : public EditorLayerKind<StubGroup>, public LayerContainer {
  public:
    StubGroup(std::string id, std::vector<LayerPtr> children)
        : EditorLayerKind(LayerCommon{.id = std::move(id), .name = "kept"}), _children(std::move(children)) {}
    std::string_view kindName() const override { return "group"; }
    void render(Canvas&, const LayerRenderContext&) const override {}
    const std::vector<LayerPtr>& children() const override { return _children; }
    // Copies the whole group, with its id and name, and then swaps in the new children. The
    // original stays as it was, and the child layers themselves are shared, not cloned.
    LayerPtr withChildren(std::vector<LayerPtr> children) const override {
        auto copy = std::make_shared<StubGroup>(*this);
        copy->_children = std::move(children);
        return copy;
    }

  private:
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
    std::vector<LayerPtr> _children;
};

// Measured heights by layer id.
struct StubMeasurer : TextBoxMeasurer {
    std::map<std::string, double> heights;
    // at() throws for an id that is not in the map, so list each layer that gets measured. The
    // rectangle sits at (0, 0) while the boxes sit at (10, 20), which shows that growth must not
    // take over the measured position.
    QRectF measuredBounds(const EditorLayer& layer) const override { return QRectF(0, 0, 100, heights.at(layer.id())); }
};

// LayerList is a shared pointer, so EXPECT_EQ on two lists asks whether they are the same object,
// not whether their contents match.
LayerList listOf(std::vector<LayerPtr> layers) {
    return std::make_shared<const std::vector<LayerPtr>>(std::move(layers));
}

TEST(LegacyTextBoxes, GrowOnlyBeyondTheToleranceAndOnlyEligibleBoxes) {
    StubMeasurer measurer;
    // With boxes 40 high, 40.4 stays within the tolerance and 40.6 goes beyond it. The ineligible
    // boxes measure 90, so growing one by mistake would show. A NaN height must not cause growth
    // either.
    measurer.heights = {{"fits", 40.4}, {"grows", 40.6}, {"auto", 90}, {"path", 90}, {"empty", 90}, {"nan", NAN}};
    const LayerList fitting =
        listOf({std::make_shared<StubText>("fits", 40), std::make_shared<StubText>("auto", 40, false),
                std::make_shared<StubText>("path", 40, true, true),
                std::make_shared<StubText>("empty", 40, true, false, true), std::make_shared<StubText>("nan", 40)});
    EXPECT_EQ(growLegacyTextBoxes(fitting, measurer), fitting);

    const LayerList page = listOf({std::make_shared<StubText>("grows", 40)});
    const LayerList grown = growLegacyTextBoxes(page, measurer);
    ASSERT_NE(grown, page);
    // The box takes the full measured height of 40.6, with nothing taken off for the tolerance,
    // and keeps its position and width.
    EXPECT_EQ(grown->front()->bounds(), QRectF(10, 20, 100, 40.6));
    // The grown layer is still a StubText, so resizing keeps the concrete class.
    EXPECT_NE(dynamic_cast<const StubText*>(grown->front().get()), nullptr);
}

TEST(LegacyTextBoxes, NestedGroupsAreRebuiltOnlyAroundAChange) {
    StubMeasurer measurer;
    // A measured height of 10 against a box of 40 also shows that boxes never shrink.
    measurer.heights = {{"grows", 60}, {"fits", 10}};
    const LayerPtr untouchedGroup =
        std::make_shared<StubGroup>("g3", std::vector<LayerPtr>{std::make_shared<StubText>("fits", 40)});
    const LayerPtr inner =
        std::make_shared<StubGroup>("g2", std::vector<LayerPtr>{std::make_shared<StubText>("grows", 40)});
    const LayerPtr outer = std::make_shared<StubGroup>("g1", std::vector<LayerPtr>{inner});
    // The change lies two groups deep, g1 around g2 around the text, next to a group that needs
    // none.
    const LayerList page = listOf({outer, untouchedGroup});
    const LayerList result = growLegacyTextBoxes(page, measurer);
    ASSERT_NE(result, page);
    // Layers are not changed in place: the new height needs a new text, a new g2 to hold it and a
    // new g1 around that. The name survives because withChildren copies the group, and g3 comes
    // back as the same pointer.
    EXPECT_NE((*result)[0], outer);
    EXPECT_EQ((*result)[0]->name(), "kept");
    EXPECT_EQ((*result)[1], untouchedGroup);
    const auto* newOuter = dynamic_cast<const StubGroup*>((*result)[0].get());
    const auto* newInner = dynamic_cast<const StubGroup*>(newOuter->children()[0].get());
    ASSERT_NE(newInner, nullptr);
    EXPECT_NE(newOuter->children()[0], inner);
    EXPECT_EQ(newInner->children()[0]->bounds().height(), 60);
}

}  // namespace
}  // namespace vd
