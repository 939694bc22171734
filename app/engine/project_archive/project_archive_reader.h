// Reading an editor project archive: the directory is judged by the archive policy before anything
// is inflated, and every entry read afterwards passes its cap, the size and CRC checks and the
// read budget of the load.
#pragma once

#include "framework/values/json.h"
#include "engine/project_archive/tessaryn_archive_policy.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class OutsideFile;

struct ArchiveEntryInfo {
    std::string name;
    std::int64_t declaredSize = 0;
    // What the entry takes in the file, compressed; its declared size when the archive says none.
    std::int64_t storedSize = 0;
    bool isDirectory = false;
};

class ProjectArchiveReader {
  public:
    // Throws TessarynFormatException. Bytes that are no zip give an archive without entries.
    explicit ProjectArchiveReader(std::string bytes,
                                  const TessarynArchivePolicy& policy = TessarynArchivePolicy::standard());
    // The archive in an open file: the directory is judged from the file's tail and entries are
    // inflated from the file as they are read, so only what is materialized is held in memory.
    explicit ProjectArchiveReader(const OutsideFile& file,
                                  const TessarynArchivePolicy& policy = TessarynArchivePolicy::standard());
    ~ProjectArchiveReader();
    ProjectArchiveReader(const ProjectArchiveReader&) = delete;
    ProjectArchiveReader& operator=(const ProjectArchiveReader&) = delete;

    const std::vector<ArchiveEntryInfo>& entries() const { return _entries; }
    bool contains(std::string_view name) const;
    // The entry's bytes, counted against the load's read budget; nothing when it is absent.
    std::optional<std::string> materialize(std::string_view name);
    // The entry's bytes handed to sink piece by piece, under the same checks and budget as
    // materialize (a refusal throws after the last piece), never more in all than its declared
    // size; false when it is absent.
    bool stream(std::string_view name, const TessarynArchivePolicy::Sink& sink);
    // A layer payload, alpha channel or watermark logo: read once, and every layer naming the entry
    // shares those bytes (they are not copied per layer); a name outside the payload folders is refused.
    std::optional<QByteArray> loadAsset(std::string_view name);
    std::int64_t bytesRead() const { return _budget.read(); }

  private:
    struct Zip;
    // Opens the zip over source (which it takes) and lists its entries under the policy.
    void open(void* source);
    std::string _bytes;
    const TessarynArchivePolicy& _policy;
    std::unique_ptr<Zip> _zip;
    std::vector<ArchiveEntryInfo> _entries;
    std::map<std::string, std::size_t, std::less<>> _indexByName;
    std::map<std::string, QByteArray, std::less<>> _assetCache;
    ArchiveReadBudget _budget;
};

// An archive opened as far as its container goes: the policy passed, the manifest read and its
// version within what this build reads. The document is built from it by the layer codec.
struct OpenedProjectArchive {
    std::unique_ptr<ProjectArchiveReader> reader;
    Json manifest;
    std::int64_t version = 1;
};

// Layers nest at most 64 deep, a few levels of JSON each; anything far deeper is hostile.
inline constexpr int kMaxManifestNesting = 512;

// Throws DamagedTessarynFileException without a manifest, NewerTessarynFormatException past
// version 6, TessarynFormatException for every other refusal (a manifest nested deeper than
// kMaxManifestNesting among them).
OpenedProjectArchive openProjectArchive(std::string bytes,
                                        const TessarynArchivePolicy& policy = TessarynArchivePolicy::standard());

}  // namespace vd
