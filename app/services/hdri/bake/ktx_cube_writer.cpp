/*
 * Turns cube faces of packed texels and 27 harmonic values into the bytes of a KTX file.
 * writeKtxCube() sizes the whole buffer first and then fills it strictly in order: identifier,
 * header words, key-value block, then each level's length and faces. The key-value text comes from
 * shText(), which formats its numbers with formatShValue(). packUFloat() stands apart from that
 * path and encodes the single colour channels that packTexel() joins into a word.
 */
#include "services/hdri/bake/ktx_cube_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vd::ibl {

uint32_t packUFloat(int mantissaBits, double value) {
    const double steps = std::ldexp(1.0, mantissaBits);
    const uint32_t maxMantissa = static_cast<uint32_t>(steps) - 1;
    // Written as a negated test so that NaN also gives 0.
    if (!(value > 0.0)) return 0;
    // With 6 mantissa bits the limit is 32768 * (1 + 63/64) = 65024, packed as 63 + 30 * 64 =
    // 1983. Exponent field 31, which means infinity or NaN, is therefore not produced.
    if (std::isinf(value) || value >= 32768.0 * (1.0 + maxMantissa / steps))
        return maxMantissa + 30u * static_cast<uint32_t>(steps);
    int e = static_cast<int>(std::floor(std::log(value) / std::log(2.0)));
    // Below 2^-14 the exponent field is 0 and the mantissa has no implied leading one, so it
    // counts plain steps of 2^-14 / steps.
    if (e < -14) {
        const double m = std::round(value / std::ldexp(1.0, -14) * steps);
        return static_cast<uint32_t>(std::clamp(m, 0.0, static_cast<double>(maxMantissa)));
    }
    double mantissa = std::round((value / std::ldexp(1.0, e) - 1.0) * steps);
    // Rounding can fill the mantissa: 1.995 with 6 bits gives 63.68, rounded to 64, which must
    // carry into the exponent and become 2.0, packed as 16 * 64 = 1024.
    if (mantissa > maxMantissa) {
        mantissa = 0;
        ++e;
    }
    return static_cast<uint32_t>(mantissa) + static_cast<uint32_t>(e + 15) * static_cast<uint32_t>(steps);
}

namespace {

void stripFractionZeros(std::string& digits) {
    // Without a decimal point the zeros are part of the number: "100000" must stay whole.
    if (digits.find('.') == std::string::npos) return;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

}  // namespace

std::string formatShValue(double value) {
    if (value == 0.0) return "0";
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5e", value);
    std::string exponential(buffer);
    const size_t ePos = exponential.find('e');
    // The exponent is read from the rounded text, not computed from the value: 999999.7 prints as
    // 1.00000e+06 and so takes the exponent form.
    const int exponent = std::atoi(exponential.c_str() + ePos + 1);
    if (exponent >= -6 && exponent <= 5) {
        // 5 - exponent decimals keep six significant digits: 0.25 has exponent -1, prints as
        // "0.250000" and is stripped to "0.25".
        std::snprintf(buffer, sizeof buffer, "%.*f", 5 - exponent, value);
        std::string fixed(buffer);
        stripFractionZeros(fixed);
        return fixed;
    }
    std::string mantissa = exponential.substr(0, ePos);
    stripFractionZeros(mantissa);
    return mantissa + exponential.substr(ePos);
}

std::string shText(const std::array<float, 27>& sh) {
    std::string text;
    for (int k = 0; k < 9; ++k) {
        text += formatShValue(sh[k * 3]) + ' ' + formatShValue(sh[k * 3 + 1]) + ' ' + formatShValue(sh[k * 3 + 2]);
        text += '\n';
    }
    return text;
}

std::vector<uint8_t> writeKtxCube(const std::vector<CubeLevel>& levels, const std::array<float, 27>& sh,
                                  uint32_t faceSize) {
    std::string keyValue = "sh";
    keyValue.push_back('\0');
    keyValue += shText(sh);
    keyValue.push_back('\0');
    const uint32_t keyValueLength = static_cast<uint32_t>(keyValue.size());
    // Rounds up to a multiple of four, 57 to 60 for example; the extra bytes stay zero from the
    // buffer's fill.
    const uint32_t padded = (keyValueLength + 3u) & ~3u;

    // 68 is the 12-byte identifier, 13 header words and the key-value length word. Texels take 4
    // bytes on each of six equal faces, plus a length word per level. word() writes by index into
    // this fixed size, so a new field must be counted here too.
    size_t total = 68 + padded;
    for (const auto& level : levels) total += 4 + 6 * 4 * level[0].size();
    std::vector<uint8_t> out(total, 0);
    size_t at = 0;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    static const uint8_t kIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    std::memcpy(out.data(), kIdentifier, sizeof kIdentifier);
    at = sizeof kIdentifier;
    word(0x04030201);
    word(0x8C3A);  // glType: the format code the renderer's loader keys on
    word(1);
    word(0x1907);
    word(0x8C3A);
    word(0x8C3A);
    word(faceSize);
    word(faceSize);
    word(0);
    word(0);
    word(6);
    word(static_cast<uint32_t>(levels.size()));
    word(4 + padded);
    word(keyValueLength);
    std::memcpy(out.data() + at, keyValue.data(), keyValue.size());
    at += padded;
    for (const auto& level : levels) {
        // For a cube map KTX 1.1 stores the size of one face here, not of all six.
        word(static_cast<uint32_t>(level[0].size() * 4));
        for (const auto& face : level)
            for (uint32_t texel : face) word(texel);
    }
    return out;
}

}  // namespace vd::ibl
