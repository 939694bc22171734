/*
 * Copies, compares and hashes a page's document as one value. Edits go through copyWith, which
 * leaves the source untouched and shares the layers, channels and seam objects by pointer.
 * Equality and hash must cover the same fields: a field added to the struct is carried along by
 * copyWith's initial copy, but has to be added by hand to both of the others.
 */
#include "layers/document/editor_document_state.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_seams.h"

namespace vd {

EditorDocumentState EditorDocumentState::copyWith(
    std::optional<std::string> newName, std::optional<QSizeF> newCanvasSize, std::optional<double> newDpi,
    std::optional<std::vector<LayerPtr>> newLayers, std::optional<FillStyle> newBackgroundFill,
    std::optional<bool> newIsBackgroundTransparent, std::optional<double> newSafeZonePadding,
    std::optional<DocumentTemplateMetaPtr> newTemplateMeta, std::optional<DocumentWatermarkPtr> newWatermark,
    std::optional<DocumentColorMode> newColorMode, std::optional<CmykProfileRef> newCmykProfile,
    std::optional<std::vector<Guide>> newGuides, std::optional<std::vector<ExportSlice>> newExportSlices,
    std::optional<std::vector<AlphaChannelPtr>> newAlphaChannels, std::optional<DocumentMetadata> newMetadata,
    std::optional<GlobalLight> newGlobalLight, std::optional<DocumentLocalizationPtr> newLocalization,
    bool clearTemplateMeta, bool clearLocalization) const {
    // Starting from a full copy means an argument left out keeps its current value, and a field
    // without a parameter is carried over unchanged.
    EditorDocumentState copy = *this;
    if (newName) copy.name = std::move(*newName);
    if (newCanvasSize) copy.canvasSize = *newCanvasSize;
    if (newDpi) copy.dpi = *newDpi;
    // An engaged but empty list replaces the old one, so passing an empty vector removes the
    // layers while passing nothing keeps them. The other list arguments work the same way.
    if (newLayers) copy.layers = std::move(*newLayers);
    if (newBackgroundFill) copy.backgroundFill = std::move(*newBackgroundFill);
    if (newIsBackgroundTransparent) copy.isBackgroundTransparent = *newIsBackgroundTransparent;
    if (newSafeZonePadding) copy.safeZonePadding = *newSafeZonePadding;
    if (newTemplateMeta) copy.templateMeta = std::move(*newTemplateMeta);
    // Has to come after the assignment above, since that order is what lets the clear flag win.
    if (clearTemplateMeta) copy.templateMeta = nullptr;
    // There is no clear flag here: an optional that holds a null pointer resets the watermark to
    // the default, while an empty optional keeps it.
    if (newWatermark) copy.watermark = std::move(*newWatermark);
    if (newColorMode) copy.colorMode = *newColorMode;
    if (newCmykProfile) copy.cmykProfile = std::move(*newCmykProfile);
    if (newGuides) copy.guides = std::move(*newGuides);
    if (newExportSlices) copy.exportSlices = std::move(*newExportSlices);
    if (newAlphaChannels) copy.alphaChannels = std::move(*newAlphaChannels);
    if (newMetadata) copy.metadata = std::move(*newMetadata);
    if (newGlobalLight) copy.globalLight = *newGlobalLight;
    if (newLocalization) copy.localization = std::move(*newLocalization);
    if (clearLocalization) copy.localization = nullptr;
    return copy;
}

bool EditorDocumentState::operator==(const EditorDocumentState& other) const {
    // Width and height are compared one by one because QSizeF's own == is fuzzy and would treat
    // slightly different canvases as equal.
    return name == other.name && canvasSize.width() == other.canvasSize.width() &&
           canvasSize.height() == other.canvasSize.height() && dpi == other.dpi &&
           backgroundFill == other.backgroundFill && isBackgroundTransparent == other.isBackgroundTransparent &&
           safeZonePadding == other.safeZonePadding && sameShared(templateMeta, other.templateMeta) &&
           sameShared(watermark, other.watermark) && colorMode == other.colorMode && cmykProfile == other.cmykProfile &&
           guides == other.guides && exportSlices == other.exportSlices && alphaChannels == other.alphaChannels &&
           metadata == other.metadata && globalLight == other.globalLight &&
           sameShared(localization, other.localization) && workPath == other.workPath && layers == other.layers;
}

size_t EditorDocumentState::hash() const {
    // Uses the fields that operator== compares, so that equal documents can share a hash. Leaving
    // a field out would merely cause more collisions; adding one that equality ignores would break
    // lookups in hashed containers.
    size_t seed = std::hash<std::string>{}(name);
    seed = hashCombine(seed, hashDouble(canvasSize.width()));
    seed = hashCombine(seed, hashDouble(canvasSize.height()));
    seed = hashCombine(seed, hashDouble(dpi));
    seed = hashCombine(seed, backgroundFill.hash());
    seed = hashCombine(seed, isBackgroundTransparent);
    seed = hashCombine(seed, hashDouble(safeZonePadding));
    seed = hashCombine(seed, templateMeta ? templateMeta->hash() : 0);
    // An absent object contributes 0 instead of being skipped, so each optional part keeps its
    // place in the sequence.
    seed = hashCombine(seed, watermark ? watermark->hash() : 0);
    seed = hashCombine(seed, static_cast<size_t>(colorMode));
    seed = hashCombine(seed, cmykProfile ? cmykProfile->hash() : 0);
    for (const auto& guide : guides) seed = hashCombine(seed, guide.hash());
    for (const auto& slice : exportSlices) seed = hashCombine(seed, slice.hash());
    // Hashes the address, matching the identity comparison. The result therefore holds within one
    // process run and is not fit for storing.
    for (const auto& channel : alphaChannels) seed = hashCombine(seed, std::hash<const void*>{}(channel.get()));
    seed = hashCombine(seed, metadata.hash());
    seed = hashCombine(seed, globalLight.hash());
    seed = hashCombine(seed, localization ? localization->hash() : 0);
    seed = hashCombine(seed, workPath ? workPath->hash() : 0);
    // Same identity rule as the channels: a rebuilt layer with equal content changes the hash,
    // just as it makes the documents unequal.
    for (const auto& layer : layers) seed = hashCombine(seed, std::hash<const void*>{}(layer.get()));
    return seed;
}

}  // namespace vd
