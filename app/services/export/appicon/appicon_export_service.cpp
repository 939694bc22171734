#include "services/export/appicon/appicon_export_service.h"

#include "layers/group/group_layer.h"
#include "services/export/appicon/appicon_managed_groups.h"
#include "engine/flatten/document_flatten.h"

#include <stdexcept>

namespace vd {

std::set<std::string> AppIconFreeLayers::ids() const {
    std::set<std::string> out;
    for (const AppIconFreeLayer& entry : entries) out.insert(entry.layer->id());
    return out;
}

std::vector<AppIconFreeLayer> AppIconFreeLayers::before(size_t docIndex) const {
    std::vector<AppIconFreeLayer> out;
    for (const AppIconFreeLayer& entry : entries)
        if (entry.docIndex < docIndex) out.push_back(entry);
    return out;
}

std::vector<AppIconFreeLayer> AppIconFreeLayers::after(size_t docIndex) const {
    std::vector<AppIconFreeLayer> out;
    for (const AppIconFreeLayer& entry : entries)
        if (entry.docIndex > docIndex) out.push_back(entry);
    return out;
}

AppIconFreeLayers appIconFreeLayers(const EditorDocumentState& document) {
    AppIconFreeLayers free;
    for (size_t i = 0; i < document.layers.size(); ++i) {
        const LayerPtr& layer = document.layers[i];
        if (!layer || isAppIconManagedGroup(*layer)) continue;
        free.entries.push_back(AppIconFreeLayer{i, layer});
    }
    return free;
}

EditorDocumentState appIconVariantDocument(const EditorDocumentState& document,
                                           const std::vector<std::shared_ptr<const GroupLayer>>& groups,
                                           const AppIconFreeLayers& free) {
    std::vector<std::shared_ptr<const GroupLayer>> kept;
    std::set<std::string> keptIds;
    for (const auto& group : groups) {
        if (!group) continue;
        kept.push_back(group);
        keptIds.insert(group->id());
    }
    const std::set<std::string> freeIds = free.ids();

    std::vector<std::vector<LayerPtr>> buckets(kept.size() + 1);
    size_t k = 0;
    for (const LayerPtr& layer : document.layers) {
        if (!layer) continue;
        if (keptIds.count(layer->id())) {
            k = std::min(k + 1, kept.size());
        } else if (freeIds.count(layer->id())) {
            buckets[k].push_back(layer);
        }
    }

    std::vector<LayerPtr> layers;
    for (size_t i = 0; i <= kept.size(); ++i) {
        layers.insert(layers.end(), buckets[i].begin(), buckets[i].end());
        if (i == kept.size()) break;
        const auto& group = kept[i];
        layers.push_back(group->isVisible() ? LayerPtr(group)
                                            : group->copyWithCommon(group->common().copyWith(std::nullopt, std::nullopt,
                                                                                             /*isVisible=*/true)));
    }
    return document.copyWith(std::nullopt, std::nullopt, std::nullopt, std::move(layers), std::nullopt,
                             /*isBackgroundTransparent=*/true);
}

Task<QImage> AppIconExportService::renderComposite(EditorDocumentState document, int sizePx, AppIconVariant variant,
                                                   AppIconMoment moment) const {
    if (sizePx < 1) throw std::invalid_argument("App icon size must be at least 1 pixel");
    const bool dark = variant == AppIconVariant::dark;
    const std::vector<std::shared_ptr<const GroupLayer>> groups{
        findAppIconGroup(document, dark ? "Background · Dark" : "Background"),
        findAppIconGroup(document, "Tile"),
        findAppIconGroup(document, dark ? "Foreground · Dark" : "Foreground"),
        findAppIconGroup(document, "Border"),
        findAppIconGroup(document, "Badge"),
    };
    const EditorDocumentState variantDocument = appIconVariantDocument(document, groups, appIconFreeLayers(document));
    FlattenOptions options;
    options.scale = sizePx / variantDocument.canvasSize.width();
    options.playbackMs = moment.playbackMs;
    options.exportFrames = std::move(moment.exportFrames);
    Task<QImage> flattening = flattenLayers(variantDocument, options);
    QImage image = co_await std::move(flattening);
    co_return image;
}

}  // namespace vd
