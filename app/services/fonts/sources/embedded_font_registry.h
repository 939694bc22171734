// The faces that opened projects carry. The first copy of each family and face wins for the
// rest of the process; bytes reach the toolkit only for families this machine lacks, and every
// accepted face is kept so that a later save can embed the same bytes again.
#pragma once

#include "services/project/service/archive_font_services.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

inline constexpr int64_t kMaxRegisteredFontBytes = 32 * 1024 * 1024;

class EmbeddedFontRegistry {
  public:
    static EmbeddedFontRegistry& instance();

    // Handles the faces in order; each refusal is logged and drops only that face.
    void registerFaces(const std::vector<EmbeddedFontFace>& faces,
                       const std::function<bool(const std::string&)>& isLocalFamily);

    std::optional<std::string> recordedBytes(const std::string& family, const std::string& face) const;

  private:
    bool permitted(const EmbeddedFontFace& face) const;
    bool firstCopy(const EmbeddedFontFace& face, const std::string& key);
    bool load(const EmbeddedFontFace& face);
    std::string shaOf(const std::string& key, const std::string& bytes);

    std::map<std::string, std::map<std::string, std::string>> _bytes;  // family lower-cased -> face -> bytes
    std::map<std::string, std::string> _shas;                          // family lower-cased|face -> sha
    std::set<std::string> _loaded;                                     // family lower-cased|sha
};

}  // namespace vd
