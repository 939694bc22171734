// Fakes for the library's two seams: an in-memory JSON store over a temporary folder and an
// online source serving bytes the test chose.
#pragma once

#include "services/hdri/library/hdri_library.h"
#include "services/hdri/library/hdri_library_store.h"
#include "services/hdri/library/hdri_source.h"

#include <QTemporaryDir>

#include <map>
#include <string>

namespace vd::test {

class MemoryLibraryStore : public HdriLibraryStore {
  public:
    MemoryLibraryStore();
    Task<HdriStoreRead> read() override;
    Task<void> write(Json json) override;
    Task<std::filesystem::path> assetDirectory() override;

    std::filesystem::path folder() const;
    std::optional<Json> json;
    bool resolved = true;
    int writes = 0;

  private:
    QTemporaryDir _root;
};

class FakeHdriSource : public HdriSource {
  public:
    Task<std::optional<HdriFileRef>> hdriFile(std::string assetId, PolyHavenResolution resolution) override;
    Task<QByteArray> download(std::string url) override;

    // asset id -> body; an asset not listed publishes no .hdr.
    std::map<std::string, QByteArray> files;
    // Resolution the source answers with; the one asked for when unset.
    std::optional<PolyHavenResolution> fallback;
    bool failDownloads = false;
    int downloads = 0;
};

// A bake whose environment file is 100 bytes and whose sky takes the rest of the download, so
// an entry's byte count is the download's length.
HdriLibrary::BakeStep sizedBake();

PolyHavenAttribution asset(const std::string& id);

}  // namespace vd::test
