// What a project archive asks of the fonts a document uses: the dependency list it records, the
// faces an embedder supplies when saving, and the registry that takes embedded faces when
// opening. The text and font engines supply the real services; until then nothing is recorded,
// embedded or registered, and the archive's own checks still run on whatever is supplied.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"
#include "layers/base/editor_layer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct EmbeddedFontFace {
    std::string family;
    std::string face;
    std::string bytes;
    int64_t fsType = 0;
    std::string sha;  // the first 12 lowercase hexadecimal digits of the SHA-256 of the bytes

    bool operator==(const EmbeddedFontFace&) const = default;
};

// The OS/2 embedding flags forbid embedding when the restricted-licence or bitmap-only bit is set.
inline bool fsTypeForbidsEmbedding(int64_t fsType) {
    return (fsType & 0x0002) != 0 || (fsType & 0x0200) != 0;
}

class ArchiveFontServices {
  public:
    virtual ~ArchiveFontServices() = default;

    // The fontDeps list for these layers and the watermark's family, sorted by family.
    virtual Json collectDependencies(const std::vector<LayerPtr>& layers,
                                     const std::optional<std::string>& watermarkFamily) const = 0;
    // The faces to embed for the system fonts among the dependencies; none without an embedder.
    // May throw: the save then goes on without fonts.
    virtual Task<std::vector<EmbeddedFontFace>> facesToEmbed(std::vector<LayerPtr> layers,
                                                             std::optional<std::string> watermarkFamily,
                                                             Json dependencies) const = 0;
    // The recorded dependencies read back; elements that are not objects with a family are dropped.
    virtual Json parseDependencies(const Json& stored) const = 0;

    // Whether the application ships the family itself.
    virtual bool isBundledFamily(const std::string& family) const = 0;
    // Lower-cased names of the installed catalog fonts.
    virtual std::vector<std::string> installedFamilies() const = 0;
    // Lower-cased names of the system's font families, asked only when needed.
    virtual Task<std::vector<std::string>> systemFamilies() const = 0;
    // Takes the embedded faces; a family the test holds for is already available here.
    virtual Task<void> registerFaces(std::vector<EmbeddedFontFace> faces,
                                     std::function<bool(const std::string&)> isLocalFamily) = 0;
};

struct NoArchiveFontServices : ArchiveFontServices {
    Json collectDependencies(const std::vector<LayerPtr>&, const std::optional<std::string>&) const override {
        return Json::array();
    }
    Task<std::vector<EmbeddedFontFace>> facesToEmbed(std::vector<LayerPtr>, std::optional<std::string>,
                                                     Json) const override {
        co_return std::vector<EmbeddedFontFace>{};
    }
    Json parseDependencies(const Json&) const override { return Json::array(); }
    bool isBundledFamily(const std::string&) const override { return false; }
    std::vector<std::string> installedFamilies() const override { return {}; }
    Task<std::vector<std::string>> systemFamilies() const override { co_return std::vector<std::string>{}; }
    Task<void> registerFaces(std::vector<EmbeddedFontFace>, std::function<bool(const std::string&)>) override {
        co_return;
    }
};

}  // namespace vd
