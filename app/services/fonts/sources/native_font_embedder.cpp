#include "services/fonts/sources/native_font_embedder.h"

#include "core/fonts/font_file_tables.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "services/project/service/archive_fonts.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace vd {
namespace {

constexpr std::string_view kEmbedTag = "[fonts]";

std::pair<int, bool> parseFaceKey(std::string key) {
    const bool italic = !key.empty() && key.back() == 'i';
    if (italic) key.pop_back();
    char* end = nullptr;
    const long weight = key.empty() ? 0 : std::strtol(key.c_str(), &end, 10);
    const bool number = !key.empty() && end == key.c_str() + key.size() && weight > 0 && weight <= 1000;
    return {number ? int(weight) : 400, italic};
}

std::string hex(int64_t value) {
    return QString::number(qlonglong(value), 16).toStdString();
}

// A host font file as read once per run; none when it cannot be read.
using FontFileBytes = std::shared_ptr<const std::optional<std::string>>;

FontFileBytes readFontFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly))
        return std::make_shared<const std::optional<std::string>>(file.readAll().toStdString());
    logWarning(kEmbedTag, "Font embed: cannot read " + path + " (" + file.errorString().toStdString() + ") - skipped");
    return std::make_shared<const std::optional<std::string>>();
}

std::optional<std::string> cutFace(const NativeFontFace& face, const std::optional<std::string>& bytes) {
    if (!bytes) return std::nullopt;
    try {
        const std::optional<int64_t> index = resolveFaceIndex(face, *bytes);
        if (!index) {
            logWarning(kEmbedTag, "Font embed: " + face.postScriptName + " not found in " + face.path + " - skipped");
            return std::nullopt;
        }
        return isFontCollection(*bytes) ? extractCollectionFace(*bytes, *index) : *bytes;
    } catch (const FontFormatError& error) {
        logWarning(kEmbedTag, "Font embed: " + face.path + " is malformed (" + error.what() + ") - skipped");
        return std::nullopt;
    }
}

struct CutFontFace {
    FontFileBytes file;
    std::optional<std::string> face;
};

// One resolve's caches, budget and report.
class EmbedRun {
  public:
    EmbedRun(int64_t faceCap, int64_t documentCap) : _faceCap(faceCap), _documentCap(documentCap) {}

    // A host file may be a collection of tens of megabytes: it is read and cut on a worker, once
    // per run, never on the thread that saves.
    Task<std::optional<std::string>> faceBytes(NativeFontFace face) {
        const std::string key = face.path + "#" + std::to_string(face.faceIndex) + "#" + face.postScriptName;
        if (const auto cached = _faces.find(key); cached != _faces.end()) co_return cached->second;
        const auto known = _files.find(face.path);
        FontFileBytes file = known == _files.end() ? nullptr : known->second;
        OffThreadAwaiter<CutFontFace> cutting(
            workerPoolExecutor(),
            [face, file] {
                const FontFileBytes bytes = file ? file : readFontFile(face.path);
                return CutFontFace{bytes, cutFace(face, *bytes)};
            });
        CutFontFace cut = co_await cutting;
        _files[face.path] = cut.file;
        co_return _faces[key] = std::move(cut.face);
    }

    // Answers whether the bytes were newly counted against the document budget.
    bool accept(const std::string& family, const std::string& faceKey, const std::string& bytes) {
        const std::string sha = fontSha12(bytes);
        const std::string subject = "Font embed: " + family + " " + faceKey;
        if (const auto known = _digests.find(sha); known != _digests.end()) {
            if (known->second) _result.push_back({family, faceKey, bytes, *known->second, sha});
            else skip(family, "too large");
            return false;
        }
        const std::optional<int64_t> fsType = readFsType(bytes);
        if (!fsType) {
            logWarning(kEmbedTag, subject + " has no OS/2 fsType - skipped");
            skip(family, "restricted");
            return false;
        }
        if (!fsTypeAllowsEmbedding(*fsType)) {
            logWarning(kEmbedTag, subject + " forbids embedding (fsType 0x" + hex(*fsType) + ") - skipped");
            skip(family, "restricted");
            return false;
        }
        const auto size = int64_t(bytes.size());
        if (size > _faceCap) {
            logWarning(kEmbedTag, subject + " is " + std::to_string(size) + " bytes, over the " + std::to_string(_faceCap) +
                                 "-byte face cap - skipped");
            skip(family, "too large");
            return false;
        }
        if (_total + size > _documentCap) {
            _digests[sha] = std::nullopt;
            logWarning(kEmbedTag, subject + " would take the document past " + std::to_string(_documentCap) +
                                 " bytes of fonts - skipped");
            skip(family, "too large");
            return false;
        }
        _digests[sha] = *fsType;
        _total += size;
        _result.push_back({family, faceKey, bytes, *fsType, sha});
        return true;
    }

    void skip(const std::string& family, const std::string& reason) { _skips.emplace(family, reason); }

    // Forgets what a failed family added.
    void rollBack(const std::string& family, size_t resultSize, int64_t total, const std::vector<std::string>& shas) {
        _result.resize(resultSize);
        _total = total;
        for (const std::string& sha : shas) _digests.erase(sha);
        _skips[family] = "unreadable";
    }

    size_t resultSize() const { return _result.size(); }
    int64_t total() const { return _total; }
    const std::string& lastSha() const { return _result.back().sha; }
    std::vector<EmbeddedFontFace> takeResult() { return std::move(_result); }
    std::vector<SkippedFontFamily> report() const {
        std::vector<SkippedFontFamily> skipped;
        for (const auto& [family, reason] : _skips) skipped.push_back({family, reason});
        return skipped;
    }

  private:
    int64_t _faceCap;
    int64_t _documentCap;
    int64_t _total = 0;
    std::vector<EmbeddedFontFace> _result;
    std::map<std::string, std::string> _skips;
    std::map<std::string, std::optional<int64_t>> _digests;
    std::map<std::string, FontFileBytes> _files;
    std::map<std::string, std::optional<std::string>> _faces;
};

}  // namespace

FontFaceUsage systemFontUsage(const FontFaceUsage& usage, const std::vector<FontDependency>& dependencies) {
    FontFaceUsage system;
    for (const auto& entry : usage) {
        const bool isSystem = std::any_of(dependencies.begin(), dependencies.end(), [&](const FontDependency& d) {
            return d.family == entry.first && d.source == "system";
        });
        if (isSystem && !entry.second.empty()) system.push_back(entry);
    }
    return system;
}

std::optional<NativeFontFace> nearestFace(const std::vector<NativeFontFace>& faces, int weight, bool italic) {
    const bool styled = std::any_of(faces.begin(), faces.end(), [&](const NativeFontFace& f) { return f.italic == italic; });
    std::optional<NativeFontFace> best;
    for (const NativeFontFace& face : faces) {
        if (styled && face.italic != italic) continue;
        if (!best) {
            best = face;
            continue;
        }
        const int64_t distance = std::llabs(face.weight - weight), bestDistance = std::llabs(best->weight - weight);
        if (distance < bestDistance || (distance == bestDistance && face.weight > best->weight)) best = face;
    }
    return best;
}

std::optional<int64_t> resolveFaceIndex(const NativeFontFace& face, const std::string& bytes) {
    if (face.faceIndex >= 0) return face.faceIndex;
    if (!isFontCollection(bytes)) return 0;
    const std::optional<int> found = faceIndexForPostScriptName(bytes, face.postScriptName);
    return found ? std::optional<int64_t>(*found) : std::nullopt;
}

NativeFontEmbedder::NativeFontEmbedder(HostFontFaces hostFaces, RecordedFontBytes recorded, int64_t faceCap,
                                       int64_t documentCap)
    : _hostFaces(std::move(hostFaces)), _recorded(std::move(recorded)), _faceCap(faceCap), _documentCap(documentCap) {}

Task<std::vector<EmbeddedFontFace>> NativeFontEmbedder::resolve(FontFaceUsage usage) {
    std::sort(usage.begin(), usage.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EmbedRun run(_faceCap, _documentCap);
    for (auto& [family, faceKeys] : usage) {
        const size_t resultSize = run.resultSize();
        const int64_t total = run.total();
        std::vector<std::string> counted;
        std::string failure;
        try {
            std::sort(faceKeys.begin(), faceKeys.end());
            std::optional<std::vector<NativeFontFace>> hostFaces;
            for (const std::string& faceKey : faceKeys) {
                std::optional<std::string> bytes = _recorded(family, faceKey);
                if (!bytes) {
                    if (!hostFaces) hostFaces = co_await _hostFaces(family);
                    const auto [weight, italic] = parseFaceKey(faceKey);
                    const std::optional<NativeFontFace> face = nearestFace(*hostFaces, weight, italic);
                    if (!face) {
                        logWarning(kEmbedTag, "Font embed: no installed file for " + family + " " + faceKey);
                        run.skip(family, "file not found");
                        continue;
                    }
                    Task<std::optional<std::string>> cutting = run.faceBytes(*face);
                    bytes = co_await std::move(cutting);
                }
                if (!bytes) {
                    run.skip(family, "unreadable");
                    continue;
                }
                if (run.accept(family, faceKey, *bytes)) counted.push_back(run.lastSha());
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (failure.empty()) continue;
        logWarning(kEmbedTag, "Font embed: " + family + " failed (" + failure + ") - skipped");
        run.rollBack(family, resultSize, total, counted);
    }
    _skipped = run.report();
    co_return run.takeResult();
}

}  // namespace vd
