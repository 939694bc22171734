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

// The picture as textures take it: 8-bit RGBA with premultiplied alpha, top row first, rows
// tightly packed; the same picture, shared rather than copied, when it already is. Null for a
// null picture.
QImage showcaseTexturePicture(const QImage& image);
// The picture centred in a transparent margin of 8 pixels on every side.
QImage showcaseWithTransparentBorder(const QImage& image);
// showcaseTexturePicture, with the margin first when `bordered`. The conversion of a large
// picture would hold the UI thread for tens of milliseconds: when there is one, it runs on a
// thread of the renderer's own (one, so its allocations are reused rather than spread over the
// arenas of many), and the caller resumes on its own thread.
Task<QImage> showcaseTexturePictureOffThread(QImage image, bool bordered = false);

// A new 2D texture of width × height, 8-bit sRGB with linear alpha, holding the RGBA bytes at
// level 0 and, with mipmaps, a full generated mip chain. Throws std::invalid_argument when the
// bytes do not fill the size or an edge is outside 1..16384.
filament::Texture* showcaseUploadTexture(filament::Engine& engine, const QByteArray& rgba, int width, int height,
                                         bool mipmaps = true);
// The same of a texture picture (showcaseTexturePicture), whose own pixels the texture reads: a
// share of the picture is kept until the GL thread has read it, so nothing is copied.
filament::Texture* showcaseUploadTexture(filament::Engine& engine, const QImage& picture, bool mipmaps = true);
// Replaces level 0 of a texture of the same size and regenerates its mip chain.
void showcaseUploadInto(filament::Engine& engine, filament::Texture& texture, const QByteArray& rgba, int width,
                        int height);

}  // namespace vd
