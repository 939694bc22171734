#include "services/fonts/sources/font_dependency.h"

#include "core/utils/font_faces.h"
#include "layers/document/layer_tree.h"
#include "layers/generator/generator_layer.h"
#include "layers/text/text_layer.h"
#include "services/catalog/design_catalog.h"
#include "services/catalog/font_registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace vd {
namespace {

std::optional<std::string> textMember(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw std::invalid_argument(std::string("fontDeps: \"") + key + "\" is not a string");
    return found->get<std::string>();
}

std::string chartFamilyOf(const EditorLayer& layer) {
    const auto* generator = dynamic_cast<const GeneratorLayer*>(&layer);
    if (generator == nullptr || generator->recipe().family() != GeneratorFamily::chart) return {};
    const Json& style = generator->recipe().chartStyle();
    const auto found = style.is_object() ? style.find("fontFamily") : style.end();
    return found != style.end() && found->is_string() ? found->get<std::string>() : std::string();
}

class UsageCollector {
  public:
    void add(const std::string& family, int weight, bool italic) {
        if (family.empty()) return;
        auto entry = std::find_if(_usage.begin(), _usage.end(), [&](const auto& e) { return e.first == family; });
        if (entry == _usage.end()) entry = _usage.insert(_usage.end(), {family, {}});
        const std::string key = fontFaceKey(weight, italic);
        if (std::find(entry->second.begin(), entry->second.end(), key) == entry->second.end())
            entry->second.push_back(key);
    }
    FontFaceUsage take() { return std::move(_usage); }

  private:
    FontFaceUsage _usage;
};

void addTextUsage(UsageCollector& usage, const TextLayerFields& text) {
    const bool italic = text.fontStyle == QFont::StyleItalic;
    usage.add(text.fontFamily, int(text.fontWeight), italic);
    for (const TextStyleRun& run : text.runs)
        usage.add(run.fontFamily.value_or(text.fontFamily), int(run.fontWeight.value_or(text.fontWeight)),
                  run.fontStyle ? *run.fontStyle == QFont::StyleItalic : italic);
}

bool isShelfRow(const FontFamilyMeta& row) {
    return row.provider != FontProvider::vendored &&
           std::find(row.sets.begin(), row.sets.end(), FontSet::shelf) != row.sets.end();
}

}  // namespace

Json FontDependency::toJson() const {
    Json json = Json::object();
    json["family"] = family;
    if (id) json["id"] = *id;
    json["source"] = source;
    if (!faces.empty()) json["faces"] = faces;
    return json;
}

std::optional<FontDependency> FontDependency::fromJson(const Json& json) {
    const std::optional<std::string> family = textMember(json, "family");
    std::optional<std::string> id = textMember(json, "id");
    std::optional<std::string> source = textMember(json, "source");
    if (!family || family->empty()) return std::nullopt;
    FontDependency dependency{*family, std::move(id), source.value_or("system"), {}};
    const auto faces = json.find("faces");
    if (faces != json.end() && faces->is_array())
        for (const Json& face : *faces)
            if (face.is_string()) dependency.faces.push_back(face.get<std::string>());
    return dependency;
}

FontFaceUsage collectFontFaceUsage(const std::vector<LayerPtr>& layers, const std::optional<ExtraFontFamily>& extra) {
    UsageCollector usage;
    for (const LayerWalkRecord& record : walkLayers(layers)) {
        if (const auto* text = dynamic_cast<const TextLayer*>(record.layer.get())) {
            addTextUsage(usage, text->fields());
        } else if (const std::string chart = chartFamilyOf(*record.layer); !chart.empty()) {
            usage.add(chart, 500, false);
            usage.add(chart, 700, false);
        }
    }
    if (extra) usage.add(extra->family, extra->weight, extra->italic);
    return usage.take();
}

std::vector<FontDependency> collectFontDependencies(const std::vector<LayerPtr>& layers,
                                                    const InstalledFontResolver& resolveInstalled,
                                                    const std::optional<std::string>& extraFamily) {
    std::set<std::string> families;
    for (const LayerWalkRecord& record : walkLayers(layers)) {
        if (const auto* layer = dynamic_cast<const TextLayer*>(record.layer.get())) {
            const TextLayerFields& text = layer->fields();
            if (!text.fontFamily.empty()) families.insert(text.fontFamily);
            for (const TextStyleRun& run : text.runs)
                if (run.fontFamily && !run.fontFamily->empty()) families.insert(*run.fontFamily);
        } else if (const std::string chart = chartFamilyOf(*record.layer); !chart.empty()) {
            families.insert(chart);
        }
    }
    if (extraFamily && !extraFamily->empty()) families.insert(*extraFamily);
    std::vector<FontDependency> dependencies;
    for (const std::string& family : families) {
        if (isBundledFamily(family)) {
            dependencies.push_back({family, std::nullopt, "bundled", {}});
        } else if (std::optional<InstalledFontAnswer> installed = resolveInstalled(family)) {
            dependencies.push_back({family, installed->id, "catalog", installed->faceKeys});
        } else if (std::optional<std::string> shelf = shelfCatalogIdOf(family)) {
            dependencies.push_back({family, shelf, "catalog", {}});
        } else {
            dependencies.push_back({family, std::nullopt, "system", {}});
        }
    }
    return dependencies;
}

std::vector<FontDependency> parseFontDependencies(const Json& value) {
    std::vector<FontDependency> dependencies;
    if (!value.is_array()) return dependencies;
    for (const Json& element : value) {
        if (!element.is_object()) continue;
        std::optional<FontDependency> dependency = FontDependency::fromJson(element);
        if (!dependency) continue;
        if (dependency->source == "system" && isBundledFamily(dependency->family)) dependency->source = "bundled";
        dependencies.push_back(std::move(*dependency));
    }
    return dependencies;
}

bool isBundledFamily(const std::string& family) {
    if (!DesignCatalog::isLoaded()) return false;
    const std::vector<FontFamilyMeta> rows = FontRegistry::rowsForFamily(family);
    return std::any_of(rows.begin(), rows.end(),
                       [](const FontFamilyMeta& row) { return row.provider == FontProvider::vendored; });
}

std::optional<std::string> shelfCatalogIdOf(const std::string& family) {
    if (!DesignCatalog::isLoaded()) return std::nullopt;
    const std::vector<FontFamilyMeta> rows = FontRegistry::rowsForFamily(family);
    const auto shelf = std::find_if(rows.begin(), rows.end(), isShelfRow);
    return shelf == rows.end() ? std::nullopt : shelf->googleFontId;
}

}  // namespace vd
