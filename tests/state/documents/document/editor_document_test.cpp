/*
 * Tests the layer tree functions on small stub layers, then the document state, its notifier and
 * the installed DocumentLayerServices. Layers are shared pointers and edits build new containers
 * around untouched nodes, so most checks compare pointers to tell a rebuilt object from a reused
 * one. The notifier tests install callbacks first, then change the document and count or log what
 * reaches them.
 */
#include "layers/migration/legacy_text_box.h"
#include "state/documents/document/document_layer_services.h"
#include "state/documents/document/editor_document_notifier.h"
#include "layers/document/layer_tree.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// The smallest layer that can stand in a tree: it draws nothing and varies only in its common
// fields.
class Leaf : public EditorLayerKind<Leaf> {
  public:
    explicit Leaf(std::string id, bool preview = false, bool visible = true)
        : EditorLayerKind(LayerCommon{.id = std::move(id), .isVisible = visible, .isPreview = preview}) {}
    std::string_view kindName() const override { return "image"; }
    void render(Canvas&, const LayerRenderContext&) const override {}

  private:
    bool equalsOwn(const EditorLayer&) const override { return true; }
    // A constant is a valid hash here: equalsOwn calls all leaves equal, and equal objects must
    // hash alike.
    size_t hashOwn() const override { return 0; }
};

class Group : public EditorLayerKind<Group>, public LayerContainer {
  public:
    Group(std::string id, std::vector<LayerPtr> children)
        : EditorLayerKind(LayerCommon{.id = std::move(id)}), _children(std::move(children)) {}
    std::string_view kindName() const override { return "group"; }
    void render(Canvas&, const LayerRenderContext&) const override {}
    const std::vector<LayerPtr>& children() const override { return _children; }
    // Copies the whole group, common fields included, and swaps the list in the copy only, so
    // trees that share the original don't change.
    LayerPtr withChildren(std::vector<LayerPtr> children) const override {
        auto copy = std::make_shared<Group>(*this);
        copy->_children = std::move(children);
        return copy;
    }

  private:
    // Children are left out of the comparison, so equality of values can't reveal a rebuilt group;
    // the tests compare pointers instead.
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
    std::vector<LayerPtr> _children;
};

// Offers its layers through SmartObjectContent and not LayerContainer, which is what makes the
// plain walk stop at it while the deep walk goes on inside.
class Smart : public EditorLayerKind<Smart>, public SmartObjectContent {
  public:
    Smart(std::string id, std::vector<LayerPtr> content)
        : EditorLayerKind(LayerCommon{.id = std::move(id)}), _content(std::move(content)) {}
    std::string_view kindName() const override { return "smart_object"; }
    void render(Canvas&, const LayerRenderContext&) const override {}
    const std::vector<LayerPtr>& contentLayers() const override { return _content; }

  private:
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
    std::vector<LayerPtr> _content;
};

LayerPtr leaf(const std::string& id, bool preview = false) {
    return std::make_shared<Leaf>(id, preview);
}
LayerPtr group(const std::string& id, std::vector<LayerPtr> children) {
    return std::make_shared<Group>(id, std::move(children));
}

// Lists one level only, in order, without descending into groups.
std::vector<std::string> idsOf(const std::vector<LayerPtr>& layers) {
    std::vector<std::string> ids;
    for (const auto& layer : layers) ids.push_back(layer->id());
    return ids;
}

TEST(LayerTree, FindsAndReplacesThroughGroups) {
    const auto target = leaf("t");
    const std::vector<LayerPtr> layers = {leaf("a"), leaf("b"),
                                          group("g", {leaf("x"), group("inner", {leaf("p"), target})})};
    // Indices run from the top down: 2 is g, 1 in it is inner, and 1 in that is the target.
    EXPECT_EQ(findLayerPath(layers, "t"), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(findLayer(layers, "t"), target);
    EXPECT_FALSE(findLayerPath(layers, "missing"));
    EXPECT_EQ(findLayer(layers, "missing"), nullptr);

    const auto replacement = leaf("t2");
    // Replacing a leaf rebuilds each group on the way to it, so entry 2 is a new object, while
    // entry 0 lies off the path and stays shared.
    const auto replaced = replaceAtPath(layers, {2, 1, 1}, replacement);
    EXPECT_EQ(findLayer(replaced, "t2"), replacement);
    EXPECT_EQ(findLayer(layers, "t"), target);  // the input is untouched
    EXPECT_EQ(replaced[0], layers[0]);
    EXPECT_NE(replaced[2], layers[2]);

    try {
        // Index 0 is the leaf a, which has no children to step into.
        replaceAtPath(layers, {0, 3}, replacement);
        FAIL() << "expected a state error";
    } catch (const std::logic_error& error) {
        // The text has to be checked because std::out_of_range derives from std::logic_error, so
        // the catch alone would also accept a bad index.
        EXPECT_STREQ(error.what(), "replaceAtPath: non-group at index 0");
    }
    // There are three top-level layers, so 7 is past the end.
    EXPECT_THROW(replaceAtPath(layers, {7}, replacement), std::out_of_range);
}

TEST(LayerTree, WalksInPreOrderAndDeepIntoSmartObjects) {
    const auto g = group("G", {leaf("A"), leaf("B")});
    const auto smart = std::make_shared<Smart>("S", std::vector<LayerPtr>{leaf("inside")});
    const auto outer = group("O", {smart});
    const std::vector<LayerPtr> layers = {g, leaf("C"), outer};

    const auto records = walkLayers(layers);
    std::vector<std::string> seen;
    // The digit is the number of ancestors, so "1A" is layer A one level below the top.
    for (const auto& record : records) seen.push_back(std::to_string(record.ancestors.size()) + record.layer->id());
    EXPECT_EQ(seen, (std::vector<std::string>{"0G", "1A", "1B", "0C", "0O", "1S"}));
    EXPECT_EQ(records[1].ancestors.front(), g);

    const auto deep = walkLayersDeep(layers);
    // The six layers of the plain walk plus the one inside the smart object.
    ASSERT_EQ(deep.size(), 7u);
    EXPECT_EQ(deep.back().layer->id(), "inside");
    // The smart object is not an ancestor of its content; its own group is.
    EXPECT_EQ(deep.back().ancestors, (std::vector<LayerPtr>{outer}));
}

TEST(LayerTree, WithoutPreviewLayersKeepsUntouchedObjects) {
    const auto clean = group("clean", {leaf("a")});
    const auto dirty = group("dirty", {leaf("b"), leaf("preview", true)});
    const std::vector<LayerPtr> plain = {clean, leaf("c")};
    const auto same = withoutPreviewLayers(plain);
    // Vectors of shared pointers compare by pointer, so this demands the very same layer objects
    // and not equal copies.
    EXPECT_EQ(same, plain);

    // The top-level preview goes, and dirty is rebuilt because it lost a child; clean passes
    // through as the same object.
    const auto filtered = withoutPreviewLayers({clean, dirty, leaf("top-preview", true)});
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_EQ(filtered[0], clean);
    EXPECT_NE(filtered[1], dirty);
    // The cast to a reference throws if the rebuilt layer is no longer a container.
    EXPECT_EQ(idsOf(dynamic_cast<const LayerContainer&>(*filtered[1]).children()), std::vector<std::string>{"b"});
}

TEST(EditorDocumentState, LayersCompareByIdentity) {
    EditorDocumentState a;
    a.layers = {leaf("x")};
    EditorDocumentState b = a;
    EXPECT_EQ(a, b);
    // The copy shares its layer pointers with the original, so both equality and hash must agree.
    EXPECT_EQ(a.hash(), b.hash());
    b.layers = {leaf("x")};  // an equal copy, not the same object
    EXPECT_NE(a, b);

    const auto copy = a.copyWith("Renamed");
    EXPECT_EQ(copy.name, "Renamed");
    EXPECT_EQ(copy.layers, a.layers);
    EditorDocumentState withPath = a;
    // copyWith is then given only a name, so the work path has to come from the source state.
    withPath.workPath = WorkPath{};
    EXPECT_TRUE(withPath.copyWith("x").workPath);  // always carried over
}

TEST(EditorDocumentNotifier, WritesSetTheLightAndApplyVisibilityRebuildsGroups) {
    int invalidated = 0, cleared = 0;
    DocumentLayerServices services;
    services.invalidateLayerEffects = [&](const EditorLayer&) { ++invalidated; };
    services.clearLayerEffects = [&] { ++cleared; };
    // Held in a named variable to keep the callbacks in place throughout the test; closing such a
    // subscription takes them out, as the next test shows.
    const Subscription installed = DocumentLayerServices::install(services);

    ProviderContainer container;
    auto& document = container.notifier(editorDocumentProvider);
    EXPECT_EQ(container.read(editorDocumentProvider), EditorDocumentState{});

    int notified = 0;
    auto subscription = container.listen(editorDocumentProvider, [&](const EditorDocumentState&) { ++notified; });
    document.setName("Untitled");
    // Zero covers two steps: listen doesn't call back on registration, and this write doesn't
    // notify.
    EXPECT_EQ(notified, 0);

    const GlobalLight light = GlobalLight{}.copyWith(45.0, 10.0);
    const auto hidden = leaf("hide");
    const auto inner = group("inner", {hidden, leaf("keep")});
    // The arguments are positional and nullopt keeps a field as it is. Layers come fourth and the
    // light last, so the count of nullopts between them must match the signature.
    document.setState(document.state().copyWith(
        std::nullopt, std::nullopt, std::nullopt, std::vector<LayerPtr>{group("outer", {inner}), leaf("top")},
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, light));
    EXPECT_EQ(GlobalLightScope::current(), light);

    // A copy on purpose: applyVisibility replaces the state, and the old pointers are needed for
    // the comparison below.
    const auto before = document.state().layers;
    // The callback answers false to hide a layer and nullopt to leave its visibility alone.
    document.applyVisibility([](const EditorLayer& layer) -> std::optional<bool> {
        if (layer.id() == "hide") return false;
        return std::nullopt;
    });
    // One call for each rebuilt group, outer and inner. The hidden leaf itself adds none.
    EXPECT_EQ(invalidated, 2);
    const auto& after = document.state().layers;
    EXPECT_NE(after[0], before[0]);  // groups are rebuilt even where nothing changes below
    EXPECT_FALSE(findLayer(after, "hide")->isVisible());
    EXPECT_TRUE(findLayer(after, "keep")->isVisible());

    const auto state = document.state();
    // Putting back the same state still clears the effects, so the clearing doesn't depend on a
    // difference.
    document.replaceState(state);
    EXPECT_EQ(cleared, 1);
}

TEST(DocumentLayerServices, EffectInvalidationsReachEveryOwnerAndASecondTextWrapIsRefused) {
    std::vector<std::string> heard;
    // The name is captured by value because the callbacks outlive this call; the log is shared by
    // reference and has to outlive them.
    const auto owner = [&heard](std::string name) {
        DocumentLayerServices part;
        part.invalidateLayerEffects = [&heard, name](const EditorLayer& layer) {
            heard.push_back(name + " " + layer.id());
        };
        part.clearLayerEffects = [&heard, name] { heard.push_back(name + " clear"); };
        return part;
    };
    Subscription effects = DocumentLayerServices::install(owner("effects"));
    const Subscription materials = DocumentLayerServices::install(owner("materials"));

    ProviderContainer container;
    auto& document = container.notifier(editorDocumentProvider);
    document.setState(document.state().copyWith(std::nullopt, std::nullopt, std::nullopt,
                                                std::vector<LayerPtr>{group("g", {leaf("a")})}));
    document.applyVisibility([](const EditorLayer&) { return std::optional<bool>(); });
    document.replaceState(document.state());
    // Owners are called in the order they were installed. The group is reported although no
    // visibility changed, and the leaf a is not.
    EXPECT_EQ(heard, (std::vector<std::string>{"effects g", "materials g", "effects clear", "materials clear"}));

    // Closing one subscription removes that owner alone; materials keeps hearing.
    effects.close();
    heard.clear();
    document.replaceState(document.state());
    EXPECT_EQ(heard, std::vector<std::string>{"materials clear"});

    DocumentLayerServices wrap;
    // Returning nullopt is enough here, since the test is about who may install the pass and not
    // what it does.
    wrap.applyTextWrap = [](const std::vector<LayerPtr>&) { return std::optional<std::vector<LayerPtr>>(); };
    const Subscription pass = DocumentLayerServices::install(wrap);
    // Invalidations can go to many owners, but a text wrap yields a single result, so a second one
    // is refused.
    EXPECT_THROW(static_cast<void>(DocumentLayerServices::install(wrap)), std::logic_error);
    // The failed install leaves the first wrap in place.
    EXPECT_TRUE(DocumentLayerServices::current().applyTextWrap);
}

}  // namespace
}  // namespace vd
