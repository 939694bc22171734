// The seven linear symbologies with their labels, hints and lengths, and the GS1 check digit of
// the digit-only (EAN family) codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

enum class BarcodeSymbology : uint8_t { ean13, ean8, upcA, code128, code39, itf14, isbn };
inline constexpr size_t kBarcodeSymbologyCount = 7;

struct BarcodeSymbologyInfo {
    std::string_view name;  // as stored in recipes
    std::string_view label;
    std::string_view hint;
    bool takesText;
    std::string_view sample;
    // EAN family lengths without and with the check digit; 0 for the text symbologies.
    size_t shortLength;
    size_t fullLength;

    bool isEanFamily() const { return shortLength > 0; }
};

const BarcodeSymbologyInfo& symbologyInfo(BarcodeSymbology symbology);
const std::array<BarcodeSymbologyInfo, kBarcodeSymbologyCount>& symbologyTable();

// The GS1 modulo-10 check digit of a string of digits: weights 3 and 1 from the right.
char gs1CheckDigit(std::string_view digits);

}  // namespace vd
