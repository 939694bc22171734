// What project save and open ask of fonts, answered by the font registries: the dependencies a
// save records, the system faces it embeds, and the embedded faces an open registers.
#pragma once

#include "services/fonts/sources/native_font_embedder.h"
#include "services/project/service/archive_font_services.h"

#include <filesystem>
#include <functional>

namespace vd {

inline constexpr int64_t kEmbedFaceCap = 16 * 1024 * 1024;
inline constexpr int64_t kEmbedDocumentCap = 64 * 1024 * 1024;

struct HostFontAccess {
    HostFontFaces faces;  // none: saves embed only faces an opened project brought
    std::function<Task<std::vector<std::string>>()> families;  // none: the host reports no family
};

class ProjectFontServices : public ArchiveFontServices {
  public:
    explicit ProjectFontServices(HostFontAccess host);

    Json collectDependencies(const std::vector<LayerPtr>& layers,
                             const std::optional<std::string>& watermarkFamily) const override;
    Task<std::vector<EmbeddedFontFace>> facesToEmbed(std::vector<LayerPtr> layers,
                                                     std::optional<std::string> watermarkFamily,
                                                     Json dependencies) const override;
    Json parseDependencies(const Json& stored) const override;
    bool isBundledFamily(const std::string& family) const override;
    std::vector<std::string> installedFamilies() const override;
    Task<std::vector<std::string>> systemFamilies() const override;
    Task<void> registerFaces(std::vector<EmbeddedFontFace> faces,
                             std::function<bool(const std::string&)> isLocalFamily) override;

  private:
    HostFontAccess _host;
};

}  // namespace vd
