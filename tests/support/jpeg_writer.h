// A small JPEG written with libjpeg-turbo for the suites that judge what exports put into JPEG
// files: JFIF APP0, an optional APP2 ICC segment written by hand, then the picture.
#pragma once

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <vector>

namespace vd::test {

// A grey 8 × 8 picture; icc, when given, is the APP2 payload after "ICC_PROFILE\0".
inline QByteArray writeTestJpeg(const QByteArray& icc = {}) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    if (!icc.isEmpty()) {
        const QByteArray payload = QByteArray("ICC_PROFILE", 12) + icc;
        jpeg_write_marker(&info, JPEG_APP0 + 2, reinterpret_cast<const JOCTET*>(payload.constData()),
                          static_cast<unsigned>(payload.size()));
    }
    std::vector<unsigned char> row(8 * 3, 128);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray out(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}

}  // namespace vd::test
