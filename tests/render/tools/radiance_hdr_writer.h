// Writes linear RGB pixels as a Radiance RGBE (.hdr) image, the input cmgen takes for lighting.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace vd::test {

// Rows top first. Scanlines use the run-length layout (literal runs only), which every reader
// accepts. Throws std::runtime_error when the file cannot be written or the sizes disagree.
void writeRadianceHdr(const std::string& path, int width, int height, const std::vector<glm::vec3>& pixels);

}  // namespace vd::test
