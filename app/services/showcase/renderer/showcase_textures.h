// Pictures and raw pixels as mipmapped sRGB textures for the Showcase's materials.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>

namespace filament {
class Engine;
class Texture;
}  // namespace filament

namespace vd {

// The picture's pixels as tightly packed 8-bit RGBA rows with premultiplied alpha, top row
// first; empty for a null picture.
QByteArray showcaseImageRgba(const QImage& image);
// The picture centred in a transparent margin of 8 pixels on every side.
QImage showcaseWithTransparentBorder(const QImage& image);

// A picture's texture bytes (showcaseImageRgba), with the margin of showcaseWithTransparentBorder
// first when `bordered`. Made on a worker, the caller resuming on its own thread: a phone's
// home screen is some 26 MB, whose conversion would hold the UI thread for tens of milliseconds,
// hundreds under load.
struct ShowcaseTextureBytes {
    QByteArray rgba;
    int width = 0;
    int height = 0;
};
Task<ShowcaseTextureBytes> showcaseTextureBytes(QImage image, bool bordered = false);

// A new 2D texture of width × height, 8-bit sRGB with linear alpha, holding the RGBA bytes at
// level 0 and, with mipmaps, a full generated mip chain. Throws std::invalid_argument when the
// bytes do not fill the size or an edge is outside 1..16384.
filament::Texture* showcaseUploadTexture(filament::Engine& engine, const QByteArray& rgba, int width, int height,
                                         bool mipmaps = true);
// Replaces level 0 of a texture of the same size and regenerates its mip chain.
void showcaseUploadInto(filament::Engine& engine, filament::Texture& texture, const QByteArray& rgba, int width,
                        int height);

}  // namespace vd
