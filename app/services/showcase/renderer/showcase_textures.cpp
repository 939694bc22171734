/*
 * Turns pictures and raw RGBA bytes into Filament textures. A picture is first brought to
 * premultiplied RGBA, on a worker thread if that takes work, and then uploaded; raw bytes go
 * straight to the upload. Each upload checks its input before it touches the engine, queues level
 * 0 and then has the smaller levels generated from it. Filament reads the pixels later, so every
 * upload hands over a heap-held byte array that its callback frees.
 */
#include "services/showcase/renderer/showcase_textures.h"

#include "framework/async/serial_queue.h"
#include "services/showcase/renderer/showcase_render_math.h"

#include <filament/Engine.h>
#include <filament/Texture.h>

#include <QPainter>

#include <stdexcept>

namespace vd {
namespace {

constexpr int kBorder = 8;
// The OpenGL back-end's limit; Filament ends the process rather than refuse a larger texture.
constexpr int kMaxTextureEdge = 16384;

// The engine uploads later, on the GL thread: the descriptor keeps a share of the bytes alive
// until then.
filament::Texture::PixelBufferDescriptor descriptorOf(const QByteArray& rgba) {
    // Copying a QByteArray shares its data, so this costs no pixel copy. If the caller writes to
    // its own array afterwards, that array detaches and the bytes waiting for upload stay as they
    // were.
    auto* kept = new QByteArray(rgba);
    return filament::Texture::PixelBufferDescriptor(
        kept->constData(), static_cast<size_t>(kept->size()), filament::Texture::Format::RGBA,
        filament::Texture::Type::UBYTE, [](void*, size_t, void* user) { delete static_cast<QByteArray*>(user); }, kept);
}

filament::Texture* newTexture(filament::Engine& engine, int width, int height, bool mipmaps) {
    // Without mipmaps there is exactly one level, and the upload functions read that back through
    // getLevels to skip the generation.
    const int levels = mipmaps ? showcaseMipLevels(width, height) : 1;
    filament::Texture* texture = filament::Texture::Builder()
                                     .width(static_cast<uint32_t>(width))
                                     .height(static_cast<uint32_t>(height))
                                     .levels(static_cast<uint8_t>(levels))
                                     .format(filament::Texture::InternalFormat::SRGB8_A8)
                                     .usage(filament::Texture::Usage::DEFAULT)
                                     .build(engine);
    if (!texture) throw std::runtime_error("Showcase texture could not be created");
    return texture;
}

SerialQueue& conversionThread() {
    // Created on the first conversion and shared by all later ones, which therefore run one after
    // another.
    static SerialQueue queue;
    return queue;
}

void checkSize(const QByteArray& rgba, int width, int height) {
    // The edges are tested first, so a negative one never reaches the unsigned product. A 2 × 3
    // picture must bring exactly 24 bytes.
    if (width < 1 || height < 1 || width > kMaxTextureEdge || height > kMaxTextureEdge ||
        static_cast<uint64_t>(rgba.size()) != uint64_t(width) * uint64_t(height) * 4u)
        throw std::invalid_argument("Showcase pixels do not match their size");
}

}  // namespace

QImage showcaseTexturePicture(const QImage& image) {
    // Rows of four-byte pixels are never padded, so the picture's own rows are tightly packed.
    if (image.format() == QImage::Format_RGBA8888_Premultiplied) return image;
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

QImage showcaseWithTransparentBorder(const QImage& image) {
    // A 100 × 50 picture becomes 116 × 66. A null one has size 0 × 0 and comes out as 16 × 16
    // transparent pixels, not as null.
    QImage bordered(image.width() + 2 * kBorder, image.height() + 2 * kBorder, QImage::Format_RGBA8888_Premultiplied);
    bordered.fill(Qt::transparent);
    QPainter painter(&bordered);
    painter.drawImage(kBorder, kBorder, image);
    painter.end();
    return bordered;
}

// The picture is taken by value because a reference could dangle while the coroutine is suspended.
Task<QImage> showcaseTexturePictureOffThread(QImage image, bool bordered) {
    if (!bordered && image.format() == QImage::Format_RGBA8888_Premultiplied) co_return image;
    Task<QImage> converting = conversionThread().run([image = std::move(image), bordered] {
        // The bordered picture already has the texture format, so the outer call hands it back
        // without a second conversion.
        return showcaseTexturePicture(bordered ? showcaseWithTransparentBorder(image) : image);
    });
    co_return co_await converting;
}

filament::Texture* showcaseUploadTexture(filament::Engine& engine, const QByteArray& rgba, int width, int height,
                                         bool mipmaps) {
    // Checked before the texture is made, so bad input throws without leaving one behind.
    checkSize(rgba, width, height);
    filament::Texture* texture = newTexture(engine, width, height, mipmaps);
    texture->setImage(engine, 0, descriptorOf(rgba));
    // Has to follow setImage: the smaller levels are computed from what level 0 holds.
    if (texture->getLevels() > 1) texture->generateMipmaps(engine);
    return texture;
}

filament::Texture* showcaseUploadTexture(filament::Engine& engine, const QImage& picture, bool mipmaps) {
    // Nothing is converted here, so pass the picture through showcaseTexturePicture first. Even
    // plain RGBA8888 is refused, as its alpha is not premultiplied, and a null picture fails this
    // test too, its format being invalid.
    if (picture.format() != QImage::Format_RGBA8888_Premultiplied)
        throw std::invalid_argument("Showcase pictures are uploaded as premultiplied RGBA");
    const int width = picture.width();
    const int height = picture.height();
    if (width < 1 || height < 1 || width > kMaxTextureEdge || height > kMaxTextureEdge)
        throw std::invalid_argument("Showcase pixels do not match their size");
    filament::Texture* texture = newTexture(engine, width, height, mipmaps);
    // The bytes are copied: a picture may wrap memory it does not own, which the GL thread would
    // read after its owner let go.
    texture->setImage(engine, 0,
                      descriptorOf(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes())));
    if (texture->getLevels() > 1) texture->generateMipmaps(engine);
    return texture;
}

// Width and height serve only to check the byte count, so they must be the texture's own. The
// texture object stays the same, and materials bound to it need no new binding.
void showcaseUploadInto(filament::Engine& engine, filament::Texture& texture, const QByteArray& rgba, int width,
                        int height) {
    checkSize(rgba, width, height);
    texture.setImage(engine, 0, descriptorOf(rgba));
    if (texture.getLevels() > 1) texture.generateMipmaps(engine);
}

}  // namespace vd
