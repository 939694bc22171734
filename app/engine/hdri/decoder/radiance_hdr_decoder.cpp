/*
 * Turns the bytes of a Radiance picture into linear floats in one forward pass. A Reader keeps the
 * position, and its calls must follow the file's order: signature line, header lines up to a blank
 * one, resolution line, then one scanline per row. Each scanline is first unpacked into four byte
 * planes, whatever its encoding, so the conversion to floats has a single form. Every problem
 * found ends the decoding with an exception, and no partial picture is returned.
 */
#include "engine/hdri/decoder/radiance_hdr_decoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace vd {
namespace {

// Factor for each shared exponent byte: 128 is the exponent's bias and 8 more turns the mantissa
// byte into a fraction. Exponent 129 gives 2^-7, so mantissa 128 becomes 1.0. Exponent 0 means
// black whatever the mantissas are.
const std::array<float, 256>& exponentScale() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        t[0] = 0.0f;
        for (int e = 1; e < 256; ++e) t[e] = std::ldexp(1.0f, e - 136);
        return t;
    }();
    return table;
}

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    // Next line without its line feed; a carriage return stays part of it.
    std::string_view readLine() {
        for (size_t i = _pos; i < _bytes.size(); ++i) {
            if (_bytes[i] == '\n') {
                std::string_view line(reinterpret_cast<const char*>(_bytes.data()) + _pos, i - _pos);
                _pos = i + 1;
                return line;
            }
        }
        throw HdrFormatException("Header ended without a newline");
    }

    size_t remaining() const { return _bytes.size() - _pos; }

    // One scanline into planes (all red mantissas, then green, blue, exponents).
    void readScanline(int width, std::vector<uint8_t>& planes) {
        const size_t w = static_cast<size_t>(width);
        if (remaining() < 4) throw HdrFormatException("File ended mid-scanline");
        const uint8_t* p = _bytes.data() + _pos;
        // A run-length scanline opens with 2, 2 and its width as a big-endian pair, so width 1024
        // reads 2, 2, 4, 0. If any part differs, nothing has been consumed yet and the same four
        // bytes are taken as the first flat pixel.
        if (width >= 8 && width <= 32767 && p[0] == 2 && p[1] == 2 && ((p[2] << 8) | p[3]) == width) {
            _pos += 4;
            for (int plane = 0; plane < 4; ++plane) {
                uint8_t* out = planes.data() + plane * w;
                size_t filled = 0;
                // Each plane is packed separately and must be filled exactly; a span may not run
                // on into the next plane. The length checks come before the copy or fill because
                // out has room for w bytes per plane only.
                while (filled < w) {
                    if (remaining() < 1) throw HdrFormatException("File ended mid-scanline");
                    const unsigned count = _bytes[_pos++];
                    if (count == 0) throw HdrFormatException("Zero-length span in a scanline");
                    // Counts up to 128 announce that many literal bytes. Higher ones repeat the
                    // single next byte count - 128 times: 131 means three copies, and 255 gives
                    // the longest run, 127.
                    if (count <= 128) {
                        if (filled + count > w) throw HdrFormatException("Literal span overruns the scanline");
                        if (remaining() < count) throw HdrFormatException("File ended mid-scanline");
                        std::copy_n(_bytes.data() + _pos, count, out + filled);
                        _pos += count;
                        filled += count;
                    } else {
                        const unsigned run = count - 128;
                        if (filled + run > w) throw HdrFormatException("Run overruns the scanline");
                        if (remaining() < 1) throw HdrFormatException("File ended mid-scanline");
                        std::fill_n(out + filled, run, _bytes[_pos++]);
                        filled += run;
                    }
                }
            }
            return;
        }
        if (p[0] == 1 && p[1] == 1 && p[2] == 1) throw HdrFormatException("Old-style RLE files are not supported");
        if (remaining() < 4 * w) throw HdrFormatException("File ended mid-scanline");
        // Flat pixels arrive as interleaved red, green, blue, exponent and are spread into the
        // planes.
        for (size_t k = 0; k < w; ++k) {
            for (size_t c = 0; c < 4; ++c) planes[c * w + k] = p[k * 4 + c];
        }
        _pos += 4 * w;
    }

  private:
    std::span<const uint8_t> _bytes;
    size_t _pos = 0;
};

bool isSpace(char c) {
    // Plain char may be signed, in which case byte 0xA0 would be negative and never equal the
    // constant.
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == 0xA0;
}

// Parses "-Y <h> +X <w>" with white space between and optional white space after; returns
// false for any other form. Numbers too long to hold are reported as too large later.
bool parseResolution(std::string_view line, int64_t& height, int64_t& width) {
    size_t i = 0;
    auto expect = [&](std::string_view token) {
        if (line.substr(i, token.size()) != token) return false;
        i += token.size();
        return true;
    };
    auto spaces = [&](bool required) {
        const size_t start = i;
        while (i < line.size() && isSpace(line[i])) ++i;
        return !required || i > start;
    };
    auto number = [&](int64_t& out) {
        const size_t start = i;
        out = 0;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            // Capping at 2^40 keeps the next multiplication by ten well inside 64 bits however
            // many digits follow, and still leaves a value far above the size limit.
            out = std::min<int64_t>(out * 10 + (line[i] - '0'), int64_t{1} << 40);
            ++i;
        }
        return i > start;
    };
    return expect("-Y") && spaces(true) && number(height) && spaces(true) && expect("+X") && spaces(true) &&
           number(width) && spaces(false) && i == line.size();
}

// The fewest bytes a scanline of this width can take, flat or run-length encoded.
int64_t minimumScanlineBytes(int64_t width) {
    // Best case for the run-length form: four opening bytes, then in each of four planes a
    // two-byte run for every 127 pixels begun. Width 1024 needs 9 runs per plane, so 4 + 4 * 2 * 9
    // = 76 bytes.
    if (width >= 8 && width <= 32767) return 4 + 4 * 2 * ((width + 126) / 127);
    return 4 * width;
}

}  // namespace

EquirectHdr decodeRadianceHdr(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    const std::string_view first = reader.readLine();
    if (!first.starts_with("#?RADIANCE") && !first.starts_with("#?RGBE"))
        throw HdrFormatException("Not a Radiance file");
    bool ended = false;
    // The blank line must come within 256 lines after the signature. The header variables
    // themselves are skipped unread, so an exposure or format line has no effect on the result.
    for (int n = 0; n < 256; ++n) {
        if (reader.readLine().empty()) {
            ended = true;
            break;
        }
    }
    if (!ended) throw HdrFormatException("Header has no end");

    int64_t height = 0;
    int64_t width = 0;
    if (!parseResolution(reader.readLine(), height, width))
        throw HdrFormatException("Unsupported scanline orientation");
    if (height < 1 || width < 1) throw HdrFormatException("Empty image");
    // The sides are tested before the product: once both are at most 32768, the product is at most
    // 2^30, whereas two capped values of 2^40 would overflow when multiplied.
    if (width > kHdrMaxSide || height > kHdrMaxSide || width * height > kHdrMaxPixels)
        throw HdrFormatException("Image is too large");
    // Compares with the smallest possible encoding, so a few bytes cannot claim a huge picture and
    // cause its allocation. Passing does not prove the data complete; readScanline still checks
    // each read.
    if (static_cast<int64_t>(reader.remaining()) < height * minimumScanlineBytes(width))
        throw HdrFormatException("File ended mid-scanline");

    EquirectHdr picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<size_t>(width * height * 3));
    // Reused for every row, which works because a readScanline that returns has overwritten all
    // four planes.
    std::vector<uint8_t> planes(static_cast<size_t>(width) * 4);
    const auto& scale = exponentScale();
    const size_t w = static_cast<size_t>(width);
    for (int64_t row = 0; row < height; ++row) {
        reader.readScanline(picture.width, planes);
        float* out = picture.pixels.data() + static_cast<size_t>(row) * w * 3;
        for (size_t k = 0; k < w; ++k) {
            const float s = scale[planes[3 * w + k]];
            out[k * 3 + 0] = planes[k] * s;
            out[k * 3 + 1] = planes[w + k] * s;
            out[k * 3 + 2] = planes[2 * w + k] * s;
        }
    }
    return picture;
}

}  // namespace vd
