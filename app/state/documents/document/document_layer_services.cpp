/*
 * Merges the installed parts into one set of callbacks. Effect calls fan out to each part that
 * supplies them, while text wrap comes from a single part, which installation enforces.
 */
#include "state/documents/document/document_layer_services.h"

#include "framework/lifetime/registrations.h"

#include <stdexcept>

namespace vd {

namespace {

Registrations<DocumentLayerServices>& registered() {
    static Registrations<DocumentLayerServices> services;
    return services;
}

bool holdsTextWrap(const DocumentLayerServices& part) {
    return part.applyTextWrap || part.textWrapChanges != nullptr;
}

}  // namespace

// The result is a snapshot holding copies of the callbacks: a part installed or removed later does
// not change it.
DocumentLayerServices DocumentLayerServices::current() {
    std::vector<std::function<void(const EditorLayer&)>> invalidations;
    std::vector<std::function<void()>> clears;
    DocumentLayerServices all;
    for (const DocumentLayerServices& part : registered().parts()) {
        if (part.invalidateLayerEffects) invalidations.push_back(part.invalidateLayerEffects);
        if (part.clearLayerEffects) clears.push_back(part.clearLayerEffects);
        // Both text-wrap members are taken together, so the pass and its change signal come from
        // the same owner.
        if (holdsTextWrap(part)) {
            all.applyTextWrap = part.applyTextWrap;
            all.textWrapChanges = part.textWrapChanges;
        }
    }
    // With no owner the member stays an empty function, which callers must test before calling.
    if (!invalidations.empty())
        all.invalidateLayerEffects = [invalidations = std::move(invalidations)](const EditorLayer& layer) {
            for (const auto& invalidate : invalidations) invalidate(layer);
        };
    if (!clears.empty())
        all.clearLayerEffects = [clears = std::move(clears)] {
            for (const auto& clear : clears) clear();
        };
    return all;
}

Subscription DocumentLayerServices::install(DocumentLayerServices services) {
    // Holding either text-wrap member counts as holding text wrap; parts with only effect
    // callbacks can be added freely.
    if (holdsTextWrap(services) && registered().any(holdsTextWrap))
        throw std::logic_error("The text-wrap pass is already installed: remove it before installing another");
    return registered().add(std::move(services));
}

}  // namespace vd
