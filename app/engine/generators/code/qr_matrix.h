// The module matrix of a QR code, encoded by libqrencode (8-bit mode, the smallest version, the
// standard's mask) and remembered in a small process-wide memo keyed by level and text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vd {

enum class QrEcc : uint8_t { l, m, q, h };
enum class QrEncodeFailure : uint8_t { empty, tooLong, malformed };

struct QrMatrix {
    int size = 0;                // modules per side
    std::vector<bool> modules;   // row-major, true is dark

    bool isDark(int row, int column) const { return modules[size_t(row) * size_t(size) + size_t(column)]; }
    // True when the module lies in one of the three 7 × 7 finder patterns.
    bool isInFinder(int row, int column) const;
    bool operator==(const QrMatrix&) const = default;
};

using QrEncodeResult = std::variant<QrMatrix, QrEncodeFailure>;

// The most bytes the largest symbol (version 40) holds at each level in 8-bit mode: longer texts are
// refused before the encoder sees them, which would otherwise spend seconds and gigabytes on them.
size_t qrCapacityBytes(QrEcc ecc);

// Empty data is `empty` and is not remembered; a text too long for every version is `tooLong`
// (logged once while remembered).
QrEncodeResult encodeQr(const std::string& data, QrEcc ecc);

// The memo holds at most this many results; the oldest insertion goes first, and a lookup does
// not refresh an entry.
inline constexpr size_t kQrMemoCapacity = 64;
bool qrMemoHolds(const std::string& data, QrEcc ecc);
void clearQrMemoForTesting();

}  // namespace vd
