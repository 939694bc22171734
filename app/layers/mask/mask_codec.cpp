#include "layers/mask/mask_codec.h"

#include "framework/io/png_structure.h"
#include "layers/mask/mask_plane_scaler.h"

#include <QBuffer>
#include <QImage>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace vd {
namespace {

struct PngSource {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

void readBytes(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "the PNG ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// One PNG read through libpng. libpng reports a failure by jumping back to the last setjmp, so
// each call into it sits alone in a function of its own with nothing but plain data around it.
class PngRows {
  public:
    explicit PngRows(const QByteArray& bytes)
        : _source{reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()), 0} {
        _png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        if (_png) _info = png_create_info_struct(_png);
        if (!_png || !_info) {
            png_destroy_read_struct(&_png, &_info, nullptr);
            throw std::bad_alloc();
        }
        png_set_read_fn(_png, &_source, readBytes);
    }
    ~PngRows() { png_destroy_read_struct(&_png, &_info, nullptr); }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    bool readHeader() {
        if (setjmp(png_jmpbuf(_png))) return false;
        png_read_info(_png, _info);
        return true;
    }

    QSize size() const {
        const png_uint_32 width = png_get_image_width(_png, _info);
        const png_uint_32 height = png_get_image_height(_png, _info);
        if (width > png_uint_32(INT32_MAX) || height > png_uint_32(INT32_MAX)) return {};
        return {int(width), int(height)};
    }

    bool interlaced() const { return png_get_interlace_type(_png, _info) == PNG_INTERLACE_ADAM7; }

    // Rows of 8-bit samples without alpha from here on: the grey level, or red first.
    bool readEightBitsWithoutAlpha() {
        if (setjmp(png_jmpbuf(_png))) return false;
        if (png_get_color_type(_png, _info) == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(_png);
        if (png_get_color_type(_png, _info) == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(_png, _info) < 8)
            png_set_expand_gray_1_2_4_to_8(_png);
        if (png_get_bit_depth(_png, _info) == 16) png_set_scale_16(_png);
        png_set_strip_alpha(_png);
        png_read_update_info(_png, _info);
        return true;
    }

    int channels() const { return png_get_channels(_png, _info); }
    size_t rowBytes() const { return png_get_rowbytes(_png, _info); }

    bool readRow(unsigned char* row) {
        if (setjmp(png_jmpbuf(_png))) return false;
        png_read_row(_png, row, nullptr);
        return true;
    }

  private:
    PngSource _source;
    png_structp _png = nullptr;
    png_infop _info = nullptr;
};

void checkStoredSize(QSize stored) {
    if (!stored.isValid() || stored.isEmpty() || std::int64_t{stored.width()} * stored.height() > MaskCodec::kMaxPixels)
        throw MaskFormatError();
}

void checkNotCancelled(const std::function<bool()>& cancelled) {
    if (cancelled && cancelled()) throw MaskDecodeCancelled();
}

// The first sample of each of `count` pixels of `channels` samples.
void firstChannel(const unsigned char* row, int channels, int count, unsigned char* out) {
    for (int x = 0; x < count; ++x) out[x] = row[qsizetype(x) * channels];
}

// Rows top to bottom, each handed to `take` as stored-width bytes of the first channel.
template <typename Take>
void readInOrder(PngRows& png, QSize stored, const std::function<bool()>& cancelled, Take take) {
    std::vector<unsigned char> row(png.rowBytes());
    std::vector<unsigned char> grey(png.channels() == 1 ? 0 : size_t(stored.width()));
    for (int y = 0; y < stored.height(); ++y) {
        checkNotCancelled(cancelled);
        if (!png.readRow(row.data())) throw MaskFormatError();
        if (grey.empty()) {
            take(y, row.data());
            continue;
        }
        firstChannel(row.data(), png.channels(), stored.width(), grey.data());
        take(y, grey.data());
    }
}

// The seven passes' pixels set where each belongs in the whole plane.
QByteArray readInterlaced(PngRows& png, QSize stored, const std::function<bool()>& cancelled) {
    QByteArray plane(qsizetype(stored.width()) * stored.height(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plane.data());
    std::vector<unsigned char> row(png.rowBytes());
    const int channels = png.channels();
    for (int pass = 0; pass < 7; ++pass) {
        const png_uint_32 rows = PNG_PASS_ROWS(png_uint_32(stored.height()), pass);
        const png_uint_32 columns = PNG_PASS_COLS(png_uint_32(stored.width()), pass);
        if (rows == 0 || columns == 0) continue;
        for (png_uint_32 r = 0; r < rows; ++r) {
            checkNotCancelled(cancelled);
            if (!png.readRow(row.data())) throw MaskFormatError();
            unsigned char* line = out + qsizetype(PNG_ROW_FROM_PASS_ROW(r, pass)) * stored.width();
            for (png_uint_32 c = 0; c < columns; ++c) line[PNG_COL_FROM_PASS_COL(c, pass)] = row[size_t(c) * channels];
        }
    }
    return plane;
}

}  // namespace

QByteArray MaskCodec::encodePng(const LayerMask& mask) {
    if (mask.isEncoded()) return mask.storedPng();
    QImage image(mask.width(), mask.height(), QImage::Format_Grayscale8);
    const auto* plane = reinterpret_cast<const uchar*>(mask.alpha().constData());
    for (int y = 0; y < mask.height(); ++y)
        std::copy_n(plane + static_cast<qsizetype>(y) * mask.width(), mask.width(), image.scanLine(y));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QSize MaskCodec::pngSize(const QByteArray& bytes) {
    if (!pngChunksFit(bytes)) throw MaskFormatError();
    PngRows png(bytes);
    if (!png.readHeader()) throw MaskFormatError();
    checkStoredSize(png.size());
    return png.size();
}

MaskPlane MaskCodec::decodePng(const QByteArray& bytes) {
    return decode(bytes, std::nullopt, {});
}

MaskPlane MaskCodec::decodePng(const QByteArray& bytes, QSize size, const std::function<bool()>& cancelled) {
    return decode(bytes, size, cancelled);
}

MaskPlane MaskCodec::decode(const QByteArray& bytes, std::optional<QSize> size,
                            const std::function<bool()>& cancelled) {
    if (!pngChunksFit(bytes)) throw MaskFormatError();
    PngRows png(bytes);
    if (!png.readHeader()) throw MaskFormatError();
    const QSize stored = png.size();
    checkStoredSize(stored);
    const QSize target = size.value_or(stored);
    if (target.width() < 1 || target.height() < 1 || target.width() > stored.width() ||
        target.height() > stored.height())
        throw std::invalid_argument("MaskCodec: a mask decodes at most at its stored size");
    if (!png.readEightBitsWithoutAlpha()) throw MaskFormatError();
    if (png.interlaced()) {
        const QByteArray plane = readInterlaced(png, stored, cancelled);
        if (target == stored) return MaskPlane{plane, stored.width(), stored.height()};
        return MaskPlaneScaler::scaled(plane, stored, target);
    }
    if (target == stored) {
        MaskPlane plane{QByteArray(qsizetype(stored.width()) * stored.height(), Qt::Uninitialized), stored.width(),
                        stored.height()};
        auto* out = reinterpret_cast<unsigned char*>(plane.alpha.data());
        readInOrder(png, stored, cancelled, [&](int y, const unsigned char* row) {
            std::copy_n(row, stored.width(), out + qsizetype(y) * stored.width());
        });
        return plane;
    }
    MaskPlaneScaler scaler(stored, target);
    readInOrder(png, stored, cancelled, [&](int, const unsigned char* row) { scaler.addRow(row); });
    return scaler.take();
}

}  // namespace vd
