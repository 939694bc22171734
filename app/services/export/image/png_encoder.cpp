#include "services/export/image/png_encoder.h"

#include "engine/color/srgb_icc_profile.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {

namespace {

struct WriteState {
    QByteArray out;
    std::string error;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    state->out.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void flushNothing(png_structp) {}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
    state->error = message ? message : "PNG encoding failed";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

}  // namespace

QByteArray encodePng(const PngEncodeJob& job) {
    if (job.width < 1 || job.height < 1 || job.width > 1'000'000 || job.height > 1'000'000 ||
        job.rgba.size() != qsizetype{job.width} * job.height * 4)
        throw std::invalid_argument("PNG pixels do not match " + std::to_string(job.width) + " x " +
                                    std::to_string(job.height));
    const int channels = job.opaque ? 3 : 4;
    std::vector<png_byte> rows(static_cast<size_t>(job.width) * job.height * channels);
    const auto* src = reinterpret_cast<const uint8_t*>(job.rgba.constData());
    if (job.opaque) {
        for (size_t i = 0, n = static_cast<size_t>(job.width) * job.height; i < n; ++i) {
            rows[i * 3] = src[i * 4];
            rows[i * 3 + 1] = src[i * 4 + 1];
            rows[i * 3 + 2] = src[i * 4 + 2];
        }
    } else {
        std::copy_n(src, rows.size(), rows.data());
    }
    std::vector<png_bytep> rowPointers(static_cast<size_t>(job.height));
    for (int y = 0; y < job.height; ++y)
        rowPointers[static_cast<size_t>(y)] = rows.data() + static_cast<size_t>(y) * job.width * channels;

    // libpng deflates the profile itself. Made before the jump point: nothing with a destructor
    // may start life between it and the end.
    const CodecIccProfile profile = srgbIccForPng();
    WriteState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (!png) throw std::runtime_error("PNG encoding failed");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("PNG encoding failed");
    }
    // Everything between here and the end must be plain C data: the error handler jumps back.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed: " + state.error);
    }
    png_set_write_fn(png, &state, writeBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height), 8,
                 job.opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_iCCP(png, info, profile.name.c_str(), PNG_COMPRESSION_TYPE_BASE,
                 reinterpret_cast<png_const_bytep>(profile.data.constData()),
                 static_cast<png_uint_32>(profile.data.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_level(png, job.compressionLevel);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::move(state.out);
}

}  // namespace vd
