// Turns the faces a document draws with in families only this system has into font files to
// embed: the bytes an opened project brought along, else the host's nearest face, cut out of
// its collection when it lives in one, within a per-face and a per-document byte budget.
#pragma once

#include "framework/async/task.h"
#include "services/channel_clients/native_font_face.h"
#include "services/fonts/sources/font_dependency.h"
#include "services/project/service/archive_font_services.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

// The host's faces of a family; empty when it has none or cannot tell.
using HostFontFaces = std::function<Task<std::vector<NativeFontFace>>(std::string family)>;
// The bytes an opened project brought for a family and face key.
using RecordedFontBytes = std::function<std::optional<std::string>(const std::string& family, const std::string& face)>;

// The usage entries of families recorded as "system", in usage order, without empty ones.
FontFaceUsage systemFontUsage(const FontFaceUsage& usage, const std::vector<FontDependency>& dependencies);

// The nearest weight among the faces of the wanted style (all faces when none has it); the
// heavier of two equally near ones.
std::optional<NativeFontFace> nearestFace(const std::vector<NativeFontFace>& faces, int weight, bool italic);

// A known index; else the collection's face with the PostScript name; else 0 for a single font.
std::optional<int64_t> resolveFaceIndex(const NativeFontFace& face, const std::string& bytes);

struct SkippedFontFamily {
    std::string family;
    std::string reason;  // "file not found", "unreadable", "restricted" or "too large"

    bool operator==(const SkippedFontFamily&) const = default;
};

class NativeFontEmbedder {
  public:
    NativeFontEmbedder(HostFontFaces hostFaces, RecordedFontBytes recorded, int64_t faceCap, int64_t documentCap);

    Task<std::vector<EmbeddedFontFace>> resolve(FontFaceUsage usage);
    // The families the last resolve left out, by family.
    const std::vector<SkippedFontFamily>& skipped() const { return _skipped; }

  private:
    HostFontFaces _hostFaces;
    RecordedFontBytes _recorded;
    int64_t _faceCap;
    int64_t _documentCap;
    std::vector<SkippedFontFamily> _skipped;
};

}  // namespace vd
