// The unit of work a band kernel receives: a read-only view of its band's rows with their halo.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <utility>

namespace vd {

struct BandSlice {
    QByteArray bytes;    // read-only view: rows sliceStart .. slice end - 1, packed RGBA, width x 4 bytes a row
    int sliceStart = 0;  // the image row of the first row in bytes
    int width = 0;
    int height = 0;  // of the whole image
    int start = 0;   // first row the kernel produces
    int end = 0;     // row after the last one it produces

    // Index in pixels (not bytes) of row y's first pixel inside bytes, y clamped to the image.
    qsizetype rowStart(int y) const;
    // (first row held, row after the last row held).
    std::pair<int, int> sliceRows() const;
};

// Answers exactly the rows start .. end - 1 of the output, packed. Runs on a worker: it and
// what it captures must be plain data.
using BandKernel = std::function<QByteArray(const BandSlice& slice)>;

// Writes exactly the rows start .. end - 1 of the output, packed, at rows: the band's own place
// in the result, so no band answer is made and copied. Runs on a worker, as a BandKernel does.
using BandWriter = std::function<void(const BandSlice& slice, std::uint8_t* rows)>;

}  // namespace vd
