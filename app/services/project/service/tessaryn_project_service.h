// A document (one page or several) to the bytes of an editor project archive and back. Each
// caller makes its own service over the process-wide stores whose contents travel inside the
// archive; the service keeps no state between calls.
#pragma once

#include "framework/async/task.h"
#include "framework/values/json.h"
#include "layers/migration/legacy_text_box.h"
#include "engine/project_archive/project_side_stores.h"
#include "services/project/service/archive_font_services.h"
#include "services/project/service/archive_page.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

struct OpenedProjectArchive;

// Entry name to bytes, in the order they are written.
using ArchiveSideEntries = std::vector<std::pair<std::string, std::string>>;

struct ArchiveSaveOptions {
    std::vector<ArchivePage> pages{};  // empty: the document alone
    std::optional<Json> studioMeta{};
    std::optional<Json> appIconMeta{};
    std::optional<std::string> designChat{};
    ArchiveSideEntries brandArchive{};
    ArchiveSideEntries aiResults{};
    std::optional<std::string> previewPng{};
    bool includeMetadata = true;
};

struct ArchiveLoadOptions {
    bool acceptEmbeddedFonts = true;
    bool acceptMetadata = true;
    std::optional<std::string> fallbackName{};
};

struct ArchiveLoadResult {
    EditorDocumentState document{};  // the first page's
    std::vector<ArchivePage> pages{};
    std::optional<Json> studio{};
    std::optional<Json> appIcon{};
    std::optional<std::string> designChat{};
    std::map<std::string, std::string> brandArchive{};
    std::map<std::string, std::string> aiResults{};
    Json fontDeps = Json::array();
    // Layers of kinds this build cannot read, left out (each logged): a save would lose them.
    int skippedLayers = 0;
    // What the reader left out past its caps, and why (each logged too), for the one who opened it.
    std::vector<std::string> leftOut{};
};

class TessarynProjectService {
  public:
    struct Stores {
        UserLutSource& luts;
        UserPatternStore& patterns;
        CmykProfileStore& profiles;
        ArchiveFontServices* fonts = nullptr;  // none: nothing recorded, embedded or registered
    };

    // The empty stores hold nothing and accept nothing.
    TessarynProjectService();
    explicit TessarynProjectService(Stores stores, const TextBoxMeasurer* textMeasurer = nullptr);

    // 4 for one page or none; for several, 6 when a page's canvas size differs from the first's, else 5.
    static int formatVersionFor(const std::vector<ArchivePage>& pages);

    // The encoding runs on a worker; throws what the layer codec or the encoder throws.
    Task<std::string> saveToBytes(EditorDocumentState document, ArchiveSaveOptions options = {}) const;
    // Throws TessarynFormatException (and its damaged/newer kinds) for a refused archive, the
    // layer codec's errors for a layer it cannot build, std::invalid_argument for mistyped keys.
    Task<ArchiveLoadResult> loadFromBytes(std::string bytes, ArchiveLoadOptions options = {}) const;
    // The same from an archive opened (and its manifest checked) beforehand, perhaps on a worker.
    // The pages are built on a worker; the process's stores take what the archive brings (LUTs,
    // patterns, a CMYK profile, the watermark logo, fonts) on the calling thread afterwards.
    Task<ArchiveLoadResult> loadFromArchive(OpenedProjectArchive opened, ArchiveLoadOptions options = {}) const;
    // Writes through writeProjectFileSafely as a save in flight; answers the path written.
    Task<std::filesystem::path> save(EditorDocumentState document, std::filesystem::path path,
                                     ArchiveSaveOptions options = {}) const;

  private:
    ArchiveFontServices& fonts() const;

    Stores _stores;
    const TextBoxMeasurer* _textMeasurer;
};

}  // namespace vd
