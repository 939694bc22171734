// An EXIF block that holds a location, for the suites that check it is stripped from exports.
#pragma once

#include <QByteArray>

#include <cstdint>

namespace vd::test {

// Little-endian TIFF: the camera's make ("Cam" in IFD0) and a GPS directory with latitude
// N 52° 30'. gpsAt moves the pointer to the GPS directory (38 is where it is; a broken block
// points past its end).
inline QByteArray exifWithLocation(uint32_t gpsAt = 38) {
    QByteArray exif(92, '\0');
    const auto put = [&exif](int at, uint32_t value, int width) {
        for (int i = 0; i < width; ++i) exif[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    const auto entry = [&put](int at, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        put(at, tag, 2);
        put(at + 2, type, 2);
        put(at + 4, count, 4);
        put(at + 8, value, 4);
    };
    exif.replace(0, 4, QByteArray("II*\0", 4));
    put(4, 8, 4);
    put(8, 2, 2);
    entry(10, 0x010F, 2, 4, 0);
    exif.replace(18, 4, QByteArray("Cam\0", 4));
    entry(22, 0x8825, 4, 1, gpsAt);
    put(38, 2, 2);
    entry(40, 0x0001, 2, 2, 0);
    exif.replace(48, 2, QByteArray("N\0", 2));
    entry(52, 0x0002, 5, 3, 68);
    const uint32_t rationals[] = {52, 1, 30, 1, 0, 1};
    for (int i = 0; i < 6; ++i) put(68 + 4 * i, rationals[i], 4);
    return exif;
}

}  // namespace vd::test
