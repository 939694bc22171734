// The manifest's "fontDeps" and "embeddedFonts" rows come with opened projects: dependencies read
// back or fail with invalid_argument, and embedded rows stage only faces whose entry matches.
#include "framework/values/json_nesting.h"
#include "services/fonts/sources/font_dependency.h"
#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_encoder.h"
#include "engine/project_archive/project_archive_reader.h"
#include "services/project/service/archive_fonts.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!vd::jsonNestingWithin(text, 32)) return 0;
    const vd::Json rows = vd::Json::parse(text, nullptr, false);
    if (rows.is_discarded()) return 0;
    try {
        for (const vd::FontDependency& dependency : vd::parseFontDependencies(rows))
            if (dependency.family.empty()) __builtin_trap();
    } catch (const std::invalid_argument&) {
    }
    // One archive entry the rows may name, the others missing.
    static const std::string archive = [] {
        vd::ProjectArchive built;
        built.add("manifest.json", "{}");
        built.add("fonts/" + vd::fontSha12("face") + ".ttf", "face");
        return vd::encodeProjectArchiveSync(built.entries());
    }();
    vd::ProjectArchiveReader reader(archive);
    std::vector<std::string> leftOut;
    const std::vector<vd::EmbeddedFontFace> staged = vd::stageEmbeddedFonts(&rows, reader, leftOut);
    for (const vd::EmbeddedFontFace& face : staged)
        if (vd::fontSha12(face.bytes) != face.sha || face.family.empty()) __builtin_trap();
    // The archive holds one file: it serves a few faces at most.
    if (staged.size() > std::size_t(vd::kMaxFacesPerFontFile)) __builtin_trap();
    return 0;
}
