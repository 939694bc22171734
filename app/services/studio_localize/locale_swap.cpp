#include "services/studio_localize/locale_swap.h"

#include "layers/document/layer_tree.h"
#include "layers/text/text_layer.h"
#include "services/studio/document_studio_localization.h"

#include <QRectF>

#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace vd {
namespace {

LocaleLayerBounds boundsOf(const QRectF& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

QRectF rectOf(const LocaleLayerBounds& bounds) {
    return {bounds.left, bounds.top, bounds.width, bounds.height};
}

std::string contentOf(const TextLayer& layer) {
    return layer.fields().content.toStdString();
}

// All seven values of the layer, no bookkeeping.
LocaleLayerOverride snapshotOf(const TextLayer& layer) {
    const TextLayerFields& fields = layer.fields();
    LocaleLayerOverride snapshot;
    snapshot.content = contentOf(layer);
    snapshot.runs = fields.runs;
    snapshot.fontSize = fields.fontSize;
    snapshot.fontFamily = fields.fontFamily;
    snapshot.fontWeight = static_cast<int>(fields.fontWeight);
    snapshot.bounds = boundsOf(layer.common().bounds);
    snapshot.transform = layer.common().transform;
    return snapshot;
}

bool changes(const TextLayer& layer, const LocaleLayerOverride& override) {
    const TextLayerFields& fields = layer.fields();
    return (override.content && *override.content != contentOf(layer)) ||
           (override.runs && *override.runs != fields.runs) ||
           (override.fontSize && *override.fontSize != fields.fontSize) ||
           (override.fontFamily && *override.fontFamily != fields.fontFamily) ||
           (override.fontWeight && *override.fontWeight != static_cast<int>(fields.fontWeight)) ||
           (override.bounds && rectOf(*override.bounds) != layer.common().bounds) ||
           (override.transform && *override.transform != layer.common().transform);
}

const LocaleOverrides* overridesOf(const StudioLocalization& localization, const std::string& locale) {
    for (const auto& [name, overrides] : localization.overrides())
        if (name == locale) return &overrides;
    return nullptr;
}

// A locale's overrides by layer id: a long document looks each of its text layers up once.
class OverrideIndex {
  public:
    explicit OverrideIndex(const LocaleOverrides* overrides) {
        if (overrides == nullptr) return;
        for (const auto& [layerId, override] : *overrides) _byId.emplace(layerId, &override);  // the first wins
    }
    const LocaleLayerOverride* find(const std::string& id) const {
        const auto found = _byId.find(id);
        return found == _byId.end() ? nullptr : found->second;
    }

  private:
    std::unordered_map<std::string_view, const LocaleLayerOverride*> _byId;
};

bool hasBookkeeping(const LocaleLayerOverride& override) {
    return override.sourceHash || override.appliedHash || override.overflow;
}

LocaleLayerOverride bookkeepingOf(const LocaleLayerOverride& override) {
    LocaleLayerOverride kept;
    kept.sourceHash = override.sourceHash;
    kept.appliedHash = override.appliedHash;
    kept.overflow = override.overflow;
    return kept;
}

// The text layers of a tree, depth first, group children included.
std::vector<std::shared_ptr<const TextLayer>> textLayersOf(const std::vector<LayerPtr>& layers) {
    std::vector<std::shared_ptr<const TextLayer>> texts;
    for (const LayerWalkRecord& record : walkLayers(layers))
        if (auto text = std::dynamic_pointer_cast<const TextLayer>(record.layer)) texts.push_back(std::move(text));
    return texts;
}

// Another locale's overrides without the layers the tree no longer holds.
LocaleOverrides existingOnly(const LocaleOverrides& overrides, const std::vector<LayerPtr>& layers) {
    LocaleOverrides kept;
    for (const auto& entry : overrides)
        if (findLayer(layers, entry.first)) kept.push_back(entry);
    return kept;
}

}  // namespace

const StudioLocalization* studioLocalizationOf(const EditorDocumentState& document) {
    const auto* localization = dynamic_cast<const DocumentStudioLocalization*>(document.localization.get());
    return localization ? &localization->value() : nullptr;
}

std::shared_ptr<const TextLayer> applyTextOverride(const std::shared_ptr<const TextLayer>& layer,
                                                   const LocaleLayerOverride& override) {
    if (!changes(*layer, override)) return layer;
    TextLayerFields fields = layer->fields();
    if (override.content) {
        fields.content = QString::fromStdString(*override.content);
        fields.runs = override.runs.value_or(TextStyleRuns{});
    } else if (override.runs) {
        fields.runs = *override.runs;
    }
    if (override.fontSize) fields.fontSize = *override.fontSize;
    if (override.fontFamily) fields.fontFamily = *override.fontFamily;
    if (override.fontWeight) fields.fontWeight = static_cast<QFont::Weight>(*override.fontWeight);
    const LayerCommon& common = layer->common();
    const LayerCommon moved =
        common.copyWith({}, {}, {}, {}, {}, {}, {}, {}, override.transform.value_or(common.transform),
                        override.bounds ? rectOf(*override.bounds) : common.bounds);
    auto copy = std::static_pointer_cast<const TextLayer>(layer->copyWithCommon(moved));
    return copy->copyWith(fields);
}

LocaleLayerOverride divergenceFrom(const TextLayer& layer, const LocaleLayerOverride& base,
                                   const LocaleLayerOverride* previous) {
    const TextLayerFields& fields = layer.fields();
    LocaleLayerOverride divergence;
    const bool sameText = base.content == contentOf(layer) && base.runs.value_or(TextStyleRuns{}) == fields.runs;
    if (!sameText) {
        divergence.content = contentOf(layer);
        divergence.runs = fields.runs;
    }
    if (base.fontSize != fields.fontSize) divergence.fontSize = fields.fontSize;
    if (base.fontFamily != fields.fontFamily) divergence.fontFamily = fields.fontFamily;
    const QRectF bounds = layer.common().bounds;
    if (!base.bounds || rectOf(*base.bounds) != bounds) divergence.bounds = boundsOf(bounds);
    if (base.fontWeight != static_cast<int>(fields.fontWeight))
        divergence.fontWeight = static_cast<int>(fields.fontWeight);
    if (base.transform != layer.common().transform) divergence.transform = layer.common().transform;
    if (previous != nullptr) {
        divergence.sourceHash = previous->sourceHash;
        divergence.appliedHash = previous->appliedHash;
        divergence.overflow = previous->overflow;
    }
    return divergence;
}

LocaleSwap swapToLocale(const EditorDocumentState& document, const std::string& target) {
    const StudioLocalization* localization = studioLocalizationOf(document);
    if (localization == nullptr) throw std::invalid_argument("swapToLocale: the document has no localisation");
    const std::string& base = localization->baseLocale();
    const std::string& active = localization->activeLocale();
    if (target == active) return {document.layers, *localization};
    const OverrideIndex baseMap(overridesOf(*localization, base));
    const OverrideIndex activeMap(overridesOf(*localization, active));
    const OverrideIndex targetMap(overridesOf(*localization, target));
    LocaleOverrides newBase;
    LocaleOverrides newActive;
    LocaleOverrides newTarget;
    std::vector<LayerPtr> layers = document.layers;
    for (const std::shared_ptr<const TextLayer>& layer : textLayersOf(document.layers)) {
        const std::string& id = layer->id();
        const LocaleLayerOverride* stored = active == base ? nullptr : baseMap.find(id);
        const LocaleLayerOverride values = stored != nullptr ? *stored : snapshotOf(*layer);
        putEntry(newBase, id, values);
        if (active != base) putEntry(newActive, id, divergenceFrom(*layer, values, activeMap.find(id)));
        std::shared_ptr<const TextLayer> shown = applyTextOverride(layer, values);
        const LocaleLayerOverride* targetOverride = targetMap.find(id);
        if (target != base && targetOverride != nullptr) shown = applyTextOverride(shown, *targetOverride);
        if (shown != layer)
            if (const auto path = findLayerPath(layers, id)) layers = replaceAtPath(layers, *path, shown);
        if (targetOverride != nullptr && hasBookkeeping(*targetOverride))
            putEntry(newTarget, id, bookkeepingOf(*targetOverride));
    }
    OrderedEntries<LocaleOverrides> overrides;
    for (const auto& [locale, entries] : localization->overrides())
        if (locale != active && locale != target && locale != base)
            overrides.emplace_back(locale, existingOnly(entries, document.layers));
    if (active != base) putEntry(overrides, active, std::move(newActive));
    if (target != base) putEntry(overrides, base, std::move(newBase));
    putEntry(overrides, target, std::move(newTarget));
    return {std::move(layers), localization->copyWith(target, {}, {}, {}, std::move(overrides))};
}

std::vector<std::shared_ptr<const TextLayer>> otherLocaleLayers(const EditorDocumentState& document) {
    const StudioLocalization* localization = studioLocalizationOf(document);
    if (localization == nullptr || !localization->isLocalized()) return {};
    std::vector<std::shared_ptr<const TextLayer>> layers;
    std::set<std::string> visited{localization->activeLocale()};
    // A locale the list names twice reads the same; it is walked once.
    for (const std::string& locale : localization->locales()) {
        if (!visited.insert(locale).second) continue;
        for (auto& layer : textLayersOf(swapToLocale(document, locale).layers)) layers.push_back(std::move(layer));
    }
    return layers;
}

}  // namespace vd
