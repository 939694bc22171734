// The manifest's frame: format version by content, the document's size and resolution, and the
// page list of the multi-page form. The layer codec supplies each page's own keys.
#pragma once

#include "framework/values/json.h"
#include "engine/project_archive/project_archive.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ManifestPage {
    std::string id;
    std::string name;
    ArchiveCanvasSize canvas;
    // backgroundFill … layers, in the manifest's order, from the layer codec.
    Json body = Json::object();
    std::optional<std::string> lock;  // "all" or "content"
    bool hidden = false;
    std::optional<Json> transition;
    int holdMs = 3000;
};

struct ManifestDocument {
    std::string name;
    ArchiveCanvasSize canvas;
    double dpi = 96.0;
    // metadata, globalLight, colorMode, cmykProfile: those that apply, in that order.
    Json documentKeys = Json::object();
    std::optional<Json> studio;
    std::optional<Json> appIcon;
    // userLuts, watermark, template, fontDeps, embeddedFonts: those that apply, in that order.
    Json trailingKeys = Json::object();
};

// One page (or none given) gives version 4, the single-page form, from the first page; several
// give 5, or 6 when their sizes differ. Throws std::invalid_argument without any page.
Json buildProjectManifest(const ManifestDocument& document, const std::vector<ManifestPage>& pages, bool multiPage);

// UTF-8 JSON with two-space indentation.
std::string encodeProjectManifest(const Json& manifest);

}  // namespace vd
