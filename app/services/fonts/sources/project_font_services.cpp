#include "services/fonts/sources/project_font_services.h"

#include "services/fonts/sources/embedded_font_registry.h"
#include "services/fonts/sources/font_dependency.h"
#include "services/fonts/sources/font_family_key.h"
#include "services/fonts/sources/installed_font_registry.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

std::vector<FontDependency> dependenciesOf(const Json& json) {
    std::vector<FontDependency> dependencies;
    for (const Json& element : json)
        if (std::optional<FontDependency> dependency = FontDependency::fromJson(element))
            dependencies.push_back(std::move(*dependency));
    return dependencies;
}

Json jsonOf(const std::vector<FontDependency>& dependencies) {
    Json list = Json::array();
    for (const FontDependency& dependency : dependencies) list.push_back(dependency.toJson());
    return list;
}

}  // namespace

ProjectFontServices::ProjectFontServices(HostFontAccess host) : _host(std::move(host)) {}

Json ProjectFontServices::collectDependencies(const std::vector<LayerPtr>& layers,
                                              const std::optional<std::string>& watermarkFamily) const {
    const InstalledFontResolver installed = [](const std::string& family) -> std::optional<InstalledFontAnswer> {
        const std::optional<InstalledFont> font = InstalledFontRegistry::instance().byFamily(family);
        if (!font) return std::nullopt;
        return InstalledFontAnswer{font->faceKeys(), font->id};
    };
    return jsonOf(collectFontDependencies(layers, installed, watermarkFamily));
}

Task<std::vector<EmbeddedFontFace>> ProjectFontServices::facesToEmbed(std::vector<LayerPtr> layers,
                                                                      std::optional<std::string> watermarkFamily,
                                                                      Json dependencies) const {
    std::optional<ExtraFontFamily> extra;
    if (watermarkFamily) extra = ExtraFontFamily{*watermarkFamily};
    FontFaceUsage usage = systemFontUsage(collectFontFaceUsage(layers, extra), dependenciesOf(dependencies));
    if (usage.empty()) co_return std::vector<EmbeddedFontFace>{};
    HostFontFaces hostFaces = _host.faces;
    if (!hostFaces) hostFaces = [](std::string) -> Task<std::vector<NativeFontFace>> { co_return std::vector<NativeFontFace>{}; };
    NativeFontEmbedder embedder(
        std::move(hostFaces),
        [](const std::string& family, const std::string& face) {
            return EmbeddedFontRegistry::instance().recordedBytes(family, face);
        },
        kEmbedFaceCap, kEmbedDocumentCap);
    co_return co_await embedder.resolve(std::move(usage));
}

Json ProjectFontServices::parseDependencies(const Json& stored) const {
    return jsonOf(parseFontDependencies(stored));
}

bool ProjectFontServices::isBundledFamily(const std::string& family) const {
    return vd::isBundledFamily(family);
}

std::vector<std::string> ProjectFontServices::installedFamilies() const {
    std::vector<std::string> families = InstalledFontRegistry::instance().installedFamilies();
    for (std::string& family : families) family = fontFamilyKey(family);
    return families;
}

Task<std::vector<std::string>> ProjectFontServices::systemFamilies() const {
    std::vector<std::string> families;
    if (_host.families) families = co_await _host.families();
    for (std::string& family : families) family = fontFamilyKey(family);
    co_return families;
}

Task<void> ProjectFontServices::registerFaces(std::vector<EmbeddedFontFace> faces,
                                              std::function<bool(const std::string&)> isLocalFamily) {
    EmbeddedFontRegistry::instance().registerFaces(faces, isLocalFamily);
    co_return;
}

}  // namespace vd
