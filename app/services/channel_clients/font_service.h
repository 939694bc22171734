// The installed font families and the files of each family's faces, from the fonts channel.
#pragma once

#include "framework/async/task.h"
#include "services/channel_clients/native_font_face.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

class BinaryMessenger;

class FontService {
  public:
    explicit FontService(BinaryMessenger& messenger) : _messenger(messenger) {}

    static const std::vector<std::string>& fallbackFamilies();

    // Cached per instance; any failure answers (and caches) the fallback list.
    Task<std::vector<std::string>> getAvailableFontFamilies();
    // Not cached; faces that do not decode are skipped, any failure answers none.
    Task<std::vector<NativeFontFace>> getFontFaceFiles(std::string family);

  private:
    BinaryMessenger& _messenger;
    std::optional<std::vector<std::string>> _families;
};

}  // namespace vd
