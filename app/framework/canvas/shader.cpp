/*
 * Turns caller arguments into a ShaderData block and wraps it in a Shader handle. Gradients share
 * gradientData, which normalises colours and stops through setStops, and then add their own
 * geometry. Images and samplers are brought to one premultiplied pixel format. Bad gradient stops
 * or fragment arguments throw before a Shader exists. The block is filled completely first, since
 * the handle exposes it only as const.
 */
#include "framework/canvas/shader.h"

#include "framework/canvas/shader_data.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {

namespace {

// Reorders ARGB to RGBA and scales to 0..1 without multiplying by alpha: 0x80FF0000 gives {1, 0,
// 0, about 0.5}.
std::array<float, 4> unpremultipliedRgba(std::uint32_t argb) {
    constexpr float k = 1.0f / 255.0f;
    return {float((argb >> 16) & 0xFF) * k, float((argb >> 8) & 0xFF) * k, float(argb & 0xFF) * k,
            float(argb >> 24) * k};
}

// Positions made ascending within [0, 1], with the end colours extended to 0 and 1.
void setStops(ShaderData& data, const std::vector<std::uint32_t>& colors, const std::vector<double>& stops) {
    // The front() and back() calls below rely on at least one stop.
    if (colors.empty()) throw std::invalid_argument("Gradient needs at least one colour");
    if (!stops.empty() && stops.size() != colors.size())
        throw std::invalid_argument("Gradient colour and stop counts differ");
    const std::size_t n = colors.size();
    float previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Three colours without stops land at 0, 0.5 and 1. A single colour takes 0, avoiding a
        // division by zero.
        float p = stops.empty() ? (n == 1 ? 0.0f : float(double(i) / double(n - 1))) : float(stops[i]);
        // The lower bound is the previous position, so order is kept by raising late values, not
        // by sorting: {0.2, 0.1, 2} becomes {0.2, 0.2, 1}. NaN and both infinities count as 0
        // before that. Equal neighbours stay as separate stops.
        p = std::clamp(std::isfinite(p) ? p : 0.0f, previous, 1.0f);
        previous = p;
        data.stopPositions.push_back(p);
        data.stopColors.push_back(unpremultipliedRgba(colors[i]));
    }
    // Stops {0.2, 0.8} grow to {0, 0.2, 0.8, 1}, with the outer colours repeated. A single colour
    // at 0 gains a twin at 1, so the result holds at least two stops. Positions and colours must
    // be inserted together to stay index-aligned.
    if (data.stopPositions.front() > 0) {
        data.stopPositions.insert(data.stopPositions.begin(), 0.0f);
        data.stopColors.insert(data.stopColors.begin(), data.stopColors.front());
    }
    if (data.stopPositions.back() < 1) {
        data.stopPositions.push_back(1.0f);
        data.stopColors.push_back(data.stopColors.back());
    }
}

// What every gradient holds besides its geometry.
std::shared_ptr<ShaderData> gradientData(ShaderData::Kind kind, const std::vector<std::uint32_t>& colors,
                                         const std::vector<double>& stops, TileMode tileMode,
                                         const QTransform& localMatrix) {
    auto data = std::make_shared<ShaderData>();
    data->kind = kind;
    data->tileX = tileMode;
    data->matrix = localMatrix;
    setStops(*data, colors, stops);
    return data;
}

// An image already in the right format is returned as is, sharing its pixels through QImage's
// implicit sharing.
QImage premultiplied(const QImage& image) {
    return image.format() == QImage::Format_RGBA8888_Premultiplied
               ? image
               : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

}  // namespace

Shader Shader::linearGradient(QPointF from, QPointF to, std::vector<std::uint32_t> colors, std::vector<double> stops,
                              TileMode tileMode, const QTransform& localMatrix) {
    auto data = gradientData(ShaderData::Kind::linear, colors, stops, tileMode, localMatrix);
    data->from = from;
    data->to = to;
    return Shader(std::move(data));
}

Shader Shader::radialGradient(QPointF center, double radius, std::vector<std::uint32_t> colors,
                              std::vector<double> stops, TileMode tileMode, const QTransform& localMatrix) {
    auto data = gradientData(ShaderData::Kind::radial, colors, stops, tileMode, localMatrix);
    data->from = center;
    data->radius = radius;
    return Shader(std::move(data));
}

Shader Shader::sweepGradient(QPointF center, std::vector<std::uint32_t> colors, std::vector<double> stops,
                             TileMode tileMode, double startAngle, double endAngle, const QTransform& localMatrix) {
    // Only the colours and stops are validated; the angles are stored as given.
    auto data = gradientData(ShaderData::Kind::sweep, colors, stops, tileMode, localMatrix);
    data->from = center;
    data->startAngle = startAngle;
    data->endAngle = endAngle;
    return Shader(std::move(data));
}

Shader Shader::image(const QImage& image, TileMode tileX, TileMode tileY, const QTransform& matrix,
                     FilterQuality quality) {
    auto data = std::make_shared<ShaderData>();
    data->kind = ShaderData::Kind::image;
    data->image = premultiplied(image);
    data->tileX = tileX;
    data->tileY = tileY;
    data->matrix = matrix;
    data->quality = quality;
    return Shader(std::move(data));
}

Shader Shader::fragment(const FragmentProgram& program, std::vector<float> uniforms, std::vector<QImage> samplers,
                        std::vector<SamplerFilter> filters) {
    // This must come before the resize below, which would pad or cut a mismatched list and hide
    // the error. An empty list is accepted.
    if (!filters.empty() && filters.size() != samplers.size())
        throw std::invalid_argument("Fragment program " + program.assetName + " got filters for " +
                                    std::to_string(filters.size()) + " of " + std::to_string(samplers.size()) +
                                    " samplers");
    // Fills an empty list with one linear filter per sampler; a list of the right length is left
    // alone.
    filters.resize(samplers.size(), SamplerFilter::linear);
    if (int(uniforms.size()) != program.uniformCount || int(samplers.size()) != program.samplerCount)
        throw std::invalid_argument("Fragment program " + program.assetName + " takes " +
                                    std::to_string(program.uniformCount) + " floats and " +
                                    std::to_string(program.samplerCount) + " samplers");
    // Checked here so that a program without a body fails when the shader is built, not when it is
    // used.
    if (!program.shadeRow) throw std::invalid_argument("Fragment program " + program.assetName + " has no body");
    auto data = std::make_shared<ShaderData>();
    data->kind = ShaderData::Kind::fragment;
    // The data keeps its own copy of the program, so the shader does not depend on the caller's
    // object.
    data->program = program;
    data->uniforms = std::move(uniforms);
    data->samplerFilters = std::move(filters);
    for (const QImage& sampler : samplers) data->samplers.push_back(premultiplied(sampler));
    return Shader(std::move(data));
}

}  // namespace vd
