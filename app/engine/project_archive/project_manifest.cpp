/*
 * Puts a project's manifest together as one JSON object in one of two shapes. formatVersionFor
 * picks the version from the page sizes: version 4 merges the first page's keys into the top
 * level, while the other versions put an object per page under "pages". Both shapes share
 * appendHeader, and optional values are written only when set or different from their default.
 */
#include "engine/project_archive/project_manifest.h"

#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {

namespace {

// Assigns key by key, so a key already in the target takes the new value instead of appearing
// twice.
void append(Json& into, const Json& keys) {
    for (auto it = keys.begin(); it != keys.end(); ++it) into[it.key()] = it.value();
}

void appendHeader(Json& manifest, int version, const ManifestDocument& document, ArchiveCanvasSize canvas) {
    manifest["version"] = version;
    manifest["name"] = document.name;
    manifest["canvasWidth"] = jsonDouble(canvas.width);
    manifest["canvasHeight"] = jsonDouble(canvas.height);
    // A resolution of exactly 96 is left out, so a manifest without "dpi" means 96.
    if (document.dpi != 96.0) manifest["dpi"] = jsonDouble(document.dpi);
    append(manifest, document.documentKeys);
}

}  // namespace

Json buildProjectManifest(const ManifestDocument& document, const std::vector<ManifestPage>& pages, bool multiPage) {
    // Both shapes may call pages.front(), which is undefined on an empty vector.
    if (pages.empty()) throw std::invalid_argument("buildProjectManifest: no page");
    std::optional<std::vector<ArchiveCanvasSize>> sizes;
    if (multiPage) {
        sizes.emplace();
        for (const ManifestPage& page : pages) sizes->push_back(page.canvas);
    }
    const int version = formatVersionFor(sizes);
    Json manifest = Json::object();
    if (version == 4) {
        appendHeader(manifest, 4, document, document.canvas);
        append(manifest, pages.front().body);
        if (pages.front().lock) manifest["pageLock"] = *pages.front().lock;
        if (document.studio) manifest["studio"] = *document.studio;
        if (document.appIcon) manifest["appIcon"] = *document.appIcon;
        append(manifest, document.trailingKeys);
        return manifest;
    }
    // With pages of 800x600 and 1080x1080 in version 6, the header says 800x600 and each page also
    // carries its own size; in version 5 the document's size stands for them all.
    appendHeader(manifest, version, document, version == 6 ? pages.front().canvas : document.canvas);
    Json list = Json::array();
    for (const ManifestPage& page : pages) {
        Json object = Json::object();
        object["id"] = page.id;
        object["name"] = page.name;
        if (version == 6) {
            object["canvasWidth"] = jsonDouble(page.canvas.width);
            object["canvasHeight"] = jsonDouble(page.canvas.height);
        }
        append(object, page.body);
        if (page.lock) object["lock"] = *page.lock;
        if (page.hidden) object["hidden"] = true;
        if (page.transition) object["transition"] = *page.transition;
        // Only the default of 3000 is left out; a hold of 0 is written.
        if (page.holdMs != 3000) object["holdMs"] = page.holdMs;
        list.push_back(std::move(object));
    }
    manifest["pages"] = std::move(list);
    // The multi-page form carries no AppIcon section.
    if (document.studio) manifest["studio"] = *document.studio;
    append(manifest, document.trailingKeys);
    return manifest;
}

std::string encodeProjectManifest(const Json& manifest) {
    // dump throws when a string in the manifest is not valid UTF-8, so a bad name fails here.
    return manifest.dump(2);
}

}  // namespace vd
