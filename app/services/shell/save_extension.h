// The save panel's answer with an allowed extension appended when the name has none of them.
#pragma once

#include <string>
#include <vector>

namespace vd {

// Clip.MOV with mp4 allowed gives Clip.MOV.mp4; Movie.MP4 stays; no allowed extensions keep the path.
std::string ensureSaveExtension(const std::string& path, const std::vector<std::string>& allowedExtensions);

}  // namespace vd
