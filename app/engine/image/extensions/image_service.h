// The picture file extensions the pickers offer: what the decoder reads, and camera RAW files
// while the host can develop them.
#pragma once

#include <string>
#include <vector>

namespace vd {

class ImageService {
  public:
    // Lower-case, without the dot; the RAW kinds last. Follows the capability at each call.
    static std::vector<std::string> supportedExtensions();
    static std::vector<std::string> supportedExtensions(bool rawDevelop);
};

}  // namespace vd
