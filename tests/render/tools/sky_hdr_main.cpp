// Build tool: writes the equirectangular gradient sky that the render tests light their scene with.
#include "radiance_hdr_writer.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstdio>
#include <exception>

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 256;

// Linear radiance: a deep blue zenith fading to a pale horizon, over a darker warm ground.
constexpr glm::vec3 kZenith{0.18f, 0.38f, 0.95f};
constexpr glm::vec3 kHorizon{0.85f, 0.90f, 1.00f};
constexpr glm::vec3 kGround{0.30f, 0.26f, 0.22f};

glm::vec3 skyAt(float elevation) {
    if (elevation >= 0.0f) return glm::mix(kHorizon, kZenith, std::sqrt(std::sin(elevation)));
    // A blend below the horizon keeps the seam soft in the reflections.
    return glm::mix(kHorizon, kGround, glm::smoothstep(0.0f, 0.3f, -elevation));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.hdr>\n", argv[0]);
        return 2;
    }
    std::vector<glm::vec3> pixels;
    pixels.reserve(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float elevation = glm::half_pi<float>() - glm::pi<float>() * (y + 0.5f) / kHeight;
        pixels.insert(pixels.end(), kWidth, skyAt(elevation));
    }
    try {
        vd::test::writeRadianceHdr(argv[1], kWidth, kHeight, pixels);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sky_hdr: %s\n", e.what());
        return 1;
    }
    return 0;
}
