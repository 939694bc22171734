/*
 * Decides whether a text can be drawn as a given barcode, and turns a text into its bars. The
 * input is trimmed, checked for digits, given its check digit or compared with it, and then
 * encoded once as a trial, so a text is accepted only if the writer took it. Refusals come back as
 * messages built from the symbology's label, most of them with its hint, and not as exceptions.
 */
#include "engine/generators/code/barcode_encoder.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <stdexcept>

namespace vd {
namespace {

ZXing::BarcodeFormat formatOf(BarcodeSymbology symbology) {
    switch (symbology) {
        case BarcodeSymbology::ean8: return ZXing::BarcodeFormat::EAN8;
        case BarcodeSymbology::upcA: return ZXing::BarcodeFormat::UPCA;
        case BarcodeSymbology::code128: return ZXing::BarcodeFormat::Code128;
        case BarcodeSymbology::code39: return ZXing::BarcodeFormat::Code39;
        case BarcodeSymbology::itf14: return ZXing::BarcodeFormat::ITF;
        // An ISBN is drawn as an EAN-13, so both leave the switch for the return below it.
        case BarcodeSymbology::ean13:
        case BarcodeSymbology::isbn: break;
    }
    return ZXing::BarcodeFormat::EAN13;
}

std::string trimmed(const std::string& text) {
    // std::isspace is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the unsigned char.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
    // For a text of spaces only, `first` is at the end and `last` at the beginning, so the test
    // avoids building a string from a reversed range.
    return first < last ? std::string(first, last) : std::string();
}

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer is told only EAN-13 for an ISBN and plain ITF for an ITF-14, so the prefix and the
// 14-digit length have to be checked here.
bool canDraw(const std::string& text, BarcodeSymbology symbology) {
    if (symbology == BarcodeSymbology::isbn && !(text.starts_with("978") || text.starts_with("979"))) return false;
    if (symbology == BarcodeSymbology::itf14 && text.size() != 14) return false;
    return barcodeModules(text, symbology).has_value();
}

BarcodeEncodeError failure(const BarcodeSymbologyInfo& info, std::string_view reason) {
    return {std::string(info.label) + std::string(reason) + std::string(info.hint)};
}

}  // namespace

std::optional<std::vector<bool>> barcodeModules(const std::string& text, BarcodeSymbology symbology) {
    try {
        // A width of 0 without margin leaves the symbol at its natural width of one pixel to a
        // module, so a single row holds the whole bar pattern.
        const ZXing::BitMatrix bits =
            ZXing::MultiFormatWriter(formatOf(symbology)).setMargin(0).encode(text, 0, 1);
        if (bits.width() <= 0 || bits.height() <= 0) return std::nullopt;
        std::vector<bool> modules(size_t(bits.width()));
        for (int x = 0; x < bits.width(); ++x) modules[size_t(x)] = bits.get(x, 0);
        return modules;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

BarcodeEncodeResult encodeBarcode(const std::string& data, BarcodeSymbology symbology) {
    const BarcodeSymbologyInfo& info = symbologyInfo(symbology);
    const std::string t = trimmed(data);
    if (t.empty()) return failure(info, " needs a payload. ");
    // Has to come before the check digit step, as gs1CheckDigit subtracts '0' from each character
    // without testing it.
    if (!info.takesText && !allDigits(t)) return failure(info, " takes digits only. ");
    if (info.isEanFamily() && (t.size() == info.shortLength || t.size() == info.fullLength)) {
        const std::string body = t.substr(0, info.shortLength);
        // For EAN-13, 590123412345 gains a 7. A full 13 digits are cut to 12 and completed afresh,
        // so a typed 5901234123456 differs from the result and is refused, with 7 named as the
        // expected digit.
        const std::string completed = body + gs1CheckDigit(body);
        if (completed != t && t.size() == info.fullLength)
            return BarcodeEncodeError{"That check digit is wrong - " + std::string(info.label) + " expects " +
                                      completed.back() +
                                      " as the last digit. Delete it and it will be worked out for you."};
        if (!canDraw(completed, symbology)) return failure(info, " cannot encode that. ");
        return completed;
    }
    if (!canDraw(t, symbology)) return failure(info, " cannot encode that. ");
    return t;
}

}  // namespace vd
