/*
 * Keeps the active page's document and passes writes through one setter, which publishes the
 * global light, lets the installed text wrap replace the layers and only then hands the state to
 * the base notifier. Visibility changes and wrap refreshes end in that setter too. The wrap
 * function, its change signal and the effect cache calls come from DocumentLayerServices; where
 * one is absent, its step is skipped.
 */
#include "state/documents/document/editor_document_notifier.h"

#include "layers/migration/legacy_text_box.h"
#include "state/documents/document/document_layer_services.h"

namespace vd {

const NotifierProvider<EditorDocumentNotifier> editorDocumentProvider;

namespace {

// Walks the tree depth first, a parent before its children, and calls `invalidate` for containers
// only; leaf layers are passed over.
void invalidateGroups(const std::vector<LayerPtr>& layers, const std::function<void(const EditorLayer&)>& invalidate) {
    for (const auto& layer : layers) {
        const auto* group = dynamic_cast<const LayerContainer*>(layer.get());
        if (!group) continue;
        invalidate(*layer);
        invalidateGroups(group->children(), invalidate);
    }
}

// Rebuilds the whole tree, asking about each layer of the old one. An answer of none keeps the
// flag: a hidden layer stays hidden on none and shows on true. Children of a hidden group are
// visited as well.
std::vector<LayerPtr> withVisibility(const std::vector<LayerPtr>& layers,
                                     const std::function<std::optional<bool>(const EditorLayer&)>& visibilityFor) {
    std::vector<LayerPtr> rebuilt;
    rebuilt.reserve(layers.size());
    for (const auto& layer : layers) {
        const bool visible = visibilityFor(*layer).value_or(layer->isVisible());
        if (const auto* group = dynamic_cast<const LayerContainer*>(layer.get())) {
            LayerPtr copy = group->withChildren(withVisibility(group->children(), visibilityFor));
            // The flag is set on the copy that already has the rebuilt children, so one new group
            // carries both changes.
            rebuilt.push_back(copy->copyWithCommon(copy->common().copyWith(std::nullopt, std::nullopt, visible)));
        } else {
            rebuilt.push_back(layer->copyWithCommon(layer->common().copyWith(std::nullopt, std::nullopt, visible)));
        }
    }
    return rebuilt;
}

}  // namespace

EditorDocumentState EditorDocumentNotifier::build(Ref& ref) {
    if (auto* changes = DocumentLayerServices::current().textWrapChanges)
        _textWrapSubscription = changes->addListener([this] { refreshTextWrap(); });
    ref.onDispose([this] { _textWrapSubscription.close(); });
    EditorDocumentState initial;
    // The first state does not pass through setState, so its light is set here.
    GlobalLightScope::setCurrent(initial.globalLight);
    return initial;
}

void EditorDocumentNotifier::setState(EditorDocumentState next) {
    GlobalLightScope::setCurrent(next.globalLight);
    if (const auto wrap = DocumentLayerServices::current().applyTextWrap)
        if (auto wrapped = wrap(next.layers)) next.layers = std::move(*wrapped);
    Notifier::setState(std::move(next));
}

void EditorDocumentNotifier::replaceState(EditorDocumentState next) {
    if (const auto clear = DocumentLayerServices::current().clearLayerEffects) clear();
    setState(std::move(next));
}

void EditorDocumentNotifier::setName(const std::string& name) {
    if (state().name == name) return;
    setState(state().copyWith(name));
}

void EditorDocumentNotifier::applyVisibility(
    const std::function<std::optional<bool>(const EditorLayer& layer)>& visibilityFor) {
    if (const auto invalidate = DocumentLayerServices::current().invalidateLayerEffects)
        invalidateGroups(state().layers, invalidate);
    auto layers = withVisibility(state().layers, visibilityFor);
    setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::move(layers)));
}

// Writes the current state again so that setState runs the text wrap over the same layers.
void EditorDocumentNotifier::refreshTextWrap() {
    // The subscription closes when this holder is disposed, so only the live holder gets here.
    setState(state());
}

}  // namespace vd
