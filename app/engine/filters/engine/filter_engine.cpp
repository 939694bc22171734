#include "engine/filters/engine/filter_engine.h"

#include "core/geometry/grid_mesh.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/triangle_mesh.h"
#include "engine/filters/engine/budgeted_gaussian_blur.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/programs/high_pass_shader.h"
#include "engine/filters/programs/stylize_shader.h"
#include "engine/filters/programs/unsharp_mask_shader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

namespace {

constexpr int kMeshSide = 65;
constexpr double kNoBlur = 0.01;
constexpr double kNoAmount = 0.001;

QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

QImage blankLike(const QImage& image) {
    QImage target(image.size(), QImage::Format_RGBA8888_Premultiplied);
    target.fill(Qt::transparent);
    return target;
}

// Loads a wrapper's program; false when it cannot be had.
template <typename Wrapper>
bool loaded(Wrapper& wrapper) {
    wrapper.ensureReady();
    return wrapper.isReady();
}

TriangleMesh warpMesh(const QImage& image, const FilterEngine::Mapping& mapping) {
    const double w = image.width(), h = image.height();
    TriangleMesh mesh;
    mesh.positions.reserve(kMeshSide * kMeshSide);
    mesh.texCoords.reserve(kMeshSide * kMeshSide);
    for (int i = 0; i < kMeshSide; ++i)
        for (int j = 0; j < kMeshSide; ++j) {
            const double x = j / 64.0 * w, y = i / 64.0 * h;
            mesh.texCoords.emplace_back(x, y);
            mesh.positions.push_back(mapping(x, y, w, h));
        }
    const std::vector<std::uint16_t>& grid = gridTriangleIndices(kMeshSide, kMeshSide);
    mesh.indices.assign(grid.begin(), grid.end());
    return mesh;
}

// The warp drawn off the calling thread.
Task<QImage> warped(QImage image, FilterEngine::Mapping mapping) {
    std::function<QImage()> job = [image = std::move(image), mapping = std::move(mapping)] {
        return FilterEngine::meshWarp(image, mapping);
    };
    co_return co_await runPixelJob(std::move(job));
}

QImage pixelated(const QImage& image, double cellSize) {
    const QImage source = premultiplied(image);
    const int cols = std::max(1, int(std::ceil(source.width() / cellSize)));
    const int rows = std::max(1, int(std::ceil(source.height() / cellSize)));
    QImage small(cols, rows, QImage::Format_RGBA8888_Premultiplied);
    small.fill(Qt::transparent);
    {
        Canvas canvas(small);
        Paint paint;
        paint.filterQuality = FilterQuality::low;
        canvas.drawImageRect(source, QRectF(source.rect()), QRectF(0, 0, cols, rows), paint);
    }
    QImage result = blankLike(source);
    {
        Canvas canvas(result);
        Paint paint;
        paint.filterQuality = FilterQuality::none;
        paint.antiAlias = false;
        canvas.drawImageRect(small, QRectF(small.rect()), QRectF(result.rect()), paint);
    }
    return result;
}

}  // namespace

Task<QImage> FilterEngine::gaussianBlur(QImage image, double radius, const FilterRunContext& context) {
    if (radius <= kNoBlur) co_return copyImage(image);
    std::function<QImage()> job = [image = std::move(image), radius, context = FilterRunContext{context}] {
        return budgetedGaussianBlur(premultiplied(image), radius, context);
    };
    co_return co_await runPixelJob(std::move(job));
}

Task<QImage> FilterEngine::highPass(QImage image, double radius, const FilterRunContext& context) {
    if (radius <= kNoBlur) co_return copyImage(image);
    HighPassShader& wrapper = HighPassShader::instance();
    if (!loaded(wrapper)) co_return copyImage(image);
    const QImage input = premultiplied(image);
    const QImage blurred = co_await gaussianBlur(input, radius, context);
    const std::optional<Shader> shader = wrapper.buildShader(blurred, input.size(), input);
    if (!shader) co_return copyImage(image);
    co_return co_await runPixelProgram(*shader, input.width(), input.height());
}

Task<QImage> FilterEngine::unsharpMask(QImage image, double amount, double radius, double threshold,
                                       const FilterRunContext& context) {
    if (amount <= kNoAmount) co_return copyImage(image);
    UnsharpMaskShader& wrapper = UnsharpMaskShader::instance();
    if (!loaded(wrapper)) co_return copyImage(image);
    const QImage input = premultiplied(image);
    const QImage blurred = co_await gaussianBlur(input, radius, context);
    const std::optional<Shader> shader = wrapper.buildShader(blurred, input.size(), input, amount, threshold / 255.0);
    if (!shader) co_return copyImage(image);
    co_return co_await runPixelProgram(*shader, input.width(), input.height());
}

Task<QImage> FilterEngine::stylize(QImage image, int mode, double amount) {
    StylizeShader& wrapper = StylizeShader::instance();
    if (!loaded(wrapper)) co_return copyImage(image);
    const QImage input = premultiplied(image);
    const std::optional<Shader> shader = wrapper.buildShader(input.size(), input, mode, amount);
    if (!shader) co_return copyImage(image);
    co_return co_await runPixelProgram(*shader, input.width(), input.height());
}

Task<QImage> FilterEngine::wave(QImage image, double amplitude, double wavelength) {
    const double length = std::max(1.0, wavelength);
    // Built before the co_return: GCC 12 mishandles lambda temporaries in coroutines.
    const Mapping mapping = [amplitude, length](double x, double y, double, double) {
        return QPointF(x, y + std::sin(x / length * 2 * std::numbers::pi) * amplitude);
    };
    co_return co_await warped(std::move(image), mapping);
}

QPointF FilterEngine::pinchPoint(double x, double y, double width, double height, double amount) {
    const double cx = width / 2, cy = height / 2;
    const double radius = std::min(width / 2, height / 2);
    const double d = std::hypot(x - cx, y - cy);
    if (amount == 0 || d < 0.001 || d >= radius) return {x, y};
    const double factor = radius * std::pow(d / radius, 1 - amount) / d;
    return {cx + (x - cx) * factor, cy + (y - cy) * factor};
}

Task<QImage> FilterEngine::pinch(QImage image, double amount) {
    const Mapping mapping = [amount](double x, double y, double w, double h) { return pinchPoint(x, y, w, h, amount); };
    co_return co_await warped(std::move(image), mapping);
}

QImage FilterEngine::meshWarp(const QImage& image, const Mapping& mapping) {
    const QImage source = premultiplied(image);
    QImage target = blankLike(source);
    if (source.isNull() || source.width() == 0 || source.height() == 0) return target;
    Canvas canvas(target);
    Paint paint;
    paint.antiAlias = true;
    paint.shader = Shader::image(source, TileMode::clamp, TileMode::clamp);
    canvas.drawMesh(warpMesh(source, mapping), BlendMode::srcOver, paint);
    return target;
}

Task<QImage> FilterEngine::pixelate(QImage image, double cellSize) {
    if (cellSize <= 1) co_return copyImage(image);
    std::function<QImage()> job = [image = std::move(image), cellSize] { return pixelated(image, cellSize); };
    co_return co_await runPixelJob(std::move(job));
}

}  // namespace vd
