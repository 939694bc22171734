// Pixel programs that stand in for the fragment shaders shipped as assets: each is a C++
// function registered under the asset's name ("shaders/...frag") and run row by row.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vd {

// How a sampler reads between texels, chosen per sampler by whoever makes the shader.
enum class SamplerFilter : std::uint8_t {
    nearest,  // the texel under the coordinate
    linear,   // bilinear between the four nearest texels
    cubic,    // Catmull-Rom over the sixteen nearest texels: sharper than linear, passes through texels
};

// Read access to an image handed to a program (8-bit premultiplied RGBA rows).
struct FragmentSampler {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::int64_t bytesPerLine = 0;
    SamplerFilter filter = SamplerFilter::linear;

    // Premultiplied RGBA in 0..1 at normalised coordinates (0..1 across the image), read with
    // the sampler's filter, edges clamped, as a shader's texture lookup; transparent at
    // non-finite coordinates. A cubic result is clamped to 0..1 and to its alpha.
    std::array<float, 4> sample(float u, float v) const;
    // The pixel at (x, y) clamped into the image, premultiplied RGBA in 0..1.
    std::array<float, 4> texel(int x, int y) const;
};

struct FragmentArgs {
    std::span<const float> uniforms;
    std::span<const FragmentSampler> samplers;
};

// Shades count pixels of one row: xs and ys are the local coordinates of the pixel centres;
// writes premultiplied RGBA in 0..1, four floats a pixel. Called from several threads at once.
using FragmentRowFunction =
    std::function<void(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba)>;

struct FragmentProgram {
    std::string assetName;
    int uniformCount = 0;
    int samplerCount = 0;
    FragmentRowFunction shadeRow;
};

class FragmentProgramRegistry {
  public:
    static FragmentProgramRegistry& shared();

    // Registers program under its asset name, replacing an earlier one of that name.
    void add(FragmentProgram program);
    // The program registered as assetName, or nullptr. The pointer stays valid while no
    // program of that name is added again.
    const FragmentProgram* find(std::string_view assetName) const;
    std::vector<std::string> assetNames() const;

  private:
    mutable std::mutex _mutex;
    std::unordered_map<std::string, std::shared_ptr<const FragmentProgram>> _programs;
};

}  // namespace vd
