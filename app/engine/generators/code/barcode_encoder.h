// The check of a barcode's text before drawing, and the bar layout of a text, both through the
// zxing-cpp writers (margin 0): they give the bars, the module count and whether a text encodes.
#pragma once

#include "engine/generators/code/barcode_symbology.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vd {

struct BarcodeEncodeError {
    std::string message;
};
// The text to draw (for the EAN family with its check digit), or why it cannot be drawn.
using BarcodeEncodeResult = std::variant<std::string, BarcodeEncodeError>;

BarcodeEncodeResult encodeBarcode(const std::string& data, BarcodeSymbology symbology);

// The text's modules, left to right, true for dark; none when the writer refuses the text.
std::optional<std::vector<bool>> barcodeModules(const std::string& text, BarcodeSymbology symbology);

}  // namespace vd
