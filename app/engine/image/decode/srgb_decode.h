// Every picture the program draws is decoded here: the bytes are untrusted, so the header is read
// first and the pixels are capped before any are allocated; the result is upright and sRGB.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

class QImageReader;
class QString;

namespace vd {

// A decoded picture shared by everyone who draws it; the pointer is its identity.
using ImagePtr = std::shared_ptr<const QImage>;

// The most pixels one picture may decode to (a 128-megapixel camera frame at 4 bytes a pixel).
inline constexpr std::int64_t kMaxDecodePixels = std::int64_t{1} << 27;
// The most encoded bytes read from a picture file.
inline constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{256} << 20;

struct DecodeOptions {
    // Whole pixels of the upright picture; one side alone keeps the aspect ratio.
    std::optional<int> targetWidth{};
    std::optional<int> targetHeight{};
    // Without a target: the most pixels per stored pixel the picture is drawn at. Well below 1,
    // the picture decodes at that scale (pictureDecodeSize) rather than whole.
    double drawnScale = 1;
    // The most pixels the stored picture may have; the decoder's allocation limit follows it.
    std::int64_t maxPixels = kMaxDecodePixels;
    // Off for pictures whose values are data (lookup tables), never shown as colours.
    bool convertToSrgb = true;
    // Premultiplied RGBA, the canvas's own format: a picture drawn on every paint is converted
    // once here, on the worker, instead of on each draw.
    bool canvasFormat = false;
};

// Bytes that do not decode, or that would decode to more than kMaxDecodePixels.
class ImageDecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decodes the first frame on the calling thread. Throws ImageDecodeError.
QImage decodeImageSrgbSync(const QByteArray& bytes, const DecodeOptions& options = {});

// As decodeImageSrgbSync, on a worker; resumes on the awaiting thread.
Task<ImagePtr> decodeImageSrgb(QByteArray bytes, DecodeOptions options = {});

// The bytes of a regular file of at most kMaxPictureFileBytes (never a device or a system file).
// Throws ImageDecodeError, naming the file, when it cannot be read.
QByteArray readPictureFile(const QString& path);

// Reads at most kMaxPictureFileBytes of a regular file (never a device or a system file) and
// decodes it. Throws ImageDecodeError, naming the file, when it cannot be read or decoded.
QImage decodeImageFileSrgbSync(const QString& path, const DecodeOptions& options = {});

// The stored size a picture's header states, read without decoding any pixel; an invalid size
// for bytes no decoder recognises.
QSize storedPictureSize(const QByteArray& bytes);

// Caps the reader's allocations at maxPixels and checks the header's size against the cap before
// any pixel is read; frames come as stored (not turned). Throws ImageDecodeError.
void boundImageReader(QImageReader& reader, std::int64_t maxPixels = kMaxDecodePixels);

// Throws ImageDecodeError for bytes whose structure would make a decoder allocate far more than
// they hold (a PNG chunk claiming more bytes than follow).
void checkStructure(const QByteArray& bytes);

// Converts a picture tagged with another colour space to sRGB; others pass unchanged.
QImage normalizeToSrgb(QImage image);

// Whether the bytes may carry a colour profile: a marker scan of the first 262,144 bytes, and
// every TIFF-based file.
bool mayCarryColorProfile(const QByteArray& bytes);

// The picture's size as decoding would give it, upright, from the header alone; invalid when
// the header does not say.
QSize decodedSizeOf(const QByteArray& bytes);
// The same for a regular file of at most kMaxPictureFileBytes; invalid for any other (a FIFO, a
// device, a system file), which is never opened for reading.
QSize decodedSizeOfFile(const QString& path);

}  // namespace vd
