#include "services/showcase/renderer/showcase_textures.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "services/showcase/renderer/showcase_render_math.h"

#include <filament/Engine.h>
#include <filament/Texture.h>

#include <QPainter>

#include <cstring>
#include <stdexcept>

namespace vd {
namespace {

constexpr int kBorder = 8;
// The OpenGL back-end's limit; Filament ends the process rather than refuse a larger texture.
constexpr int kMaxTextureEdge = 16384;

filament::Texture::PixelBufferDescriptor descriptorOf(const QByteArray& rgba) {
    // The engine uploads later: the descriptor keeps its own copy of the bytes alive.
    auto* copy = new QByteArray(rgba);
    return filament::Texture::PixelBufferDescriptor(
        copy->constData(), static_cast<size_t>(copy->size()), filament::Texture::Format::RGBA,
        filament::Texture::Type::UBYTE, [](void*, size_t, void* user) { delete static_cast<QByteArray*>(user); }, copy);
}

void checkSize(const QByteArray& rgba, int width, int height) {
    if (width < 1 || height < 1 || width > kMaxTextureEdge || height > kMaxTextureEdge ||
        static_cast<uint64_t>(rgba.size()) != uint64_t(width) * uint64_t(height) * 4u)
        throw std::invalid_argument("Showcase pixels do not match their size");
}

}  // namespace

QByteArray showcaseImageRgba(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull()) return {};
    const qsizetype row = static_cast<qsizetype>(rgba.width()) * 4;
    QByteArray bytes(row * rgba.height(), Qt::Uninitialized);
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(bytes.data() + row * y, rgba.constScanLine(y), row);
    return bytes;
}

QImage showcaseWithTransparentBorder(const QImage& image) {
    QImage bordered(image.width() + 2 * kBorder, image.height() + 2 * kBorder, QImage::Format_RGBA8888_Premultiplied);
    bordered.fill(Qt::transparent);
    QPainter painter(&bordered);
    painter.drawImage(kBorder, kBorder, image);
    painter.end();
    return bordered;
}

Task<ShowcaseTextureBytes> showcaseTextureBytes(QImage image, bool bordered) {
    const Executor onWorker = [](std::function<void()> work) { WorkerPool::shared().post(std::move(work)); };
    OffThreadAwaiter<ShowcaseTextureBytes> converting(onWorker, [image = std::move(image), bordered] {
        const QImage shown = bordered ? showcaseWithTransparentBorder(image) : image;
        return ShowcaseTextureBytes{showcaseImageRgba(shown), shown.width(), shown.height()};
    });
    co_return co_await converting;
}

filament::Texture* showcaseUploadTexture(filament::Engine& engine, const QByteArray& rgba, int width, int height,
                                         bool mipmaps) {
    checkSize(rgba, width, height);
    const int levels = mipmaps ? showcaseMipLevels(width, height) : 1;
    filament::Texture* texture = filament::Texture::Builder()
                                     .width(static_cast<uint32_t>(width))
                                     .height(static_cast<uint32_t>(height))
                                     .levels(static_cast<uint8_t>(levels))
                                     .format(filament::Texture::InternalFormat::SRGB8_A8)
                                     .usage(filament::Texture::Usage::DEFAULT)
                                     .build(engine);
    if (!texture) throw std::runtime_error("Showcase texture could not be created");
    texture->setImage(engine, 0, descriptorOf(rgba));
    if (mipmaps && levels > 1) texture->generateMipmaps(engine);
    return texture;
}

void showcaseUploadInto(filament::Engine& engine, filament::Texture& texture, const QByteArray& rgba, int width,
                        int height) {
    checkSize(rgba, width, height);
    texture.setImage(engine, 0, descriptorOf(rgba));
    if (texture.getLevels() > 1) texture.generateMipmaps(engine);
}

}  // namespace vd
