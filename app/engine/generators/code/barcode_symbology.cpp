/*
 * Keeps the facts about each symbology in one table and computes the check digit for the
 * digit-only ones.
 */
#include "engine/generators/code/barcode_symbology.h"

namespace vd {

// Rows must stay in the order of BarcodeSymbology, since symbologyInfo uses the enum value as the
// index.
const std::array<BarcodeSymbologyInfo, kBarcodeSymbologyCount>& symbologyTable() {
    static const std::array<BarcodeSymbologyInfo, kBarcodeSymbologyCount> table{{
        {"ean13", "EAN-13", "12 or 13 digits. The 13th is the check digit and is worked out for you.", false,
         "5901234123457", 12, 13},
        {"ean8", "EAN-8", "7 or 8 digits, for a package too small for EAN-13.", false, "96385074", 7, 8},
        {"upcA", "UPC-A", "11 or 12 digits. The North American retail code.", false, "036000291452", 11, 12},
        {"code128", "Code 128", "Any text. Dense, and the usual choice for shipping and logistics.", true,
         "TESSARYN-128", 0, 0},
        {"code39", "Code 39", "Capitals, digits and - . $ / + % and a space. Older, and widely read.", true, "TESSARYN",
         0, 0},
        {"itf14", "ITF-14", "13 or 14 digits, printed on a shipping carton.", false, "15400141288763", 13, 14},
        {"isbn", "ISBN", "12 or 13 digits, starting 978 or 979. Drawn as an EAN-13.", false, "9780201379624", 12, 13},
    }};
    return table;
}

const BarcodeSymbologyInfo& symbologyInfo(BarcodeSymbology symbology) { return symbologyTable()[size_t(symbology)]; }

char gs1CheckDigit(std::string_view digits) {
    int sum = 0;
    int weight = 3;
    // Starting from the right puts the weight 3 beside the check digit whatever the length.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    // For 9638507 the sum is 86, so the digit is 10 - 6 = 4. The outer % 10 turns 10 into 0 when
    // the sum is already a multiple of 10.
    return char('0' + (10 - sum % 10) % 10);
}

}  // namespace vd
