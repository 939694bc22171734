/*
 * Assigns each pixel one palette colour, unblended, according to the chosen layout. A nonzero seed
 * first shuffles the local copy of the palette, which must happen before the rows start reading
 * it. colorAt turns a pixel's fractional position into a palette index, and the row loop writes
 * the colour found there.
 */
#include "engine/generators/generators/palette_blocks_generator.h"

#include "engine/generators/generator/color_math.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/noise/seeded_random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vd {

using namespace param_fields;

namespace {

// generate casts the schema's layout index straight to this type, so the enumerators must stay in
// the order of the names there.
enum class BlockLayout : uint8_t { verticalBands, horizontalBands, diagonal, grid, duotoneSplit };

// floor(v) clamped to [0, n - 1].
size_t bandIndex(double v, size_t n) {
    // n must be at least 1, because n - 1 would wrap at zero; generate returns early on an empty
    // palette.
    return static_cast<size_t>(gen::floorIn(v, 0, static_cast<int>(n - 1)));
}

}  // namespace

const ParamsSchemaPtr& PaletteBlocksGenerator::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "paletteBlocks",
        {colors("colors", {0xFF355C7D, 0xFF6C5B7B, 0xFFC06C84, 0xFFF67280}),
         enumIndex("layout", {"verticalBands", "horizontalBands", "diagonal", "grid", "duotoneSplit"}),
         number("angle", 0.35)});
    return instance;
}

QByteArray PaletteBlocksGenerator::generate(const GenContext& context) const {
    const ParamReader p(context.params);
    const auto layout = static_cast<BlockLayout>(p.enumIndex("layout"));
    std::vector<uint32_t> palette = p.colors("colors");
    const int w = context.width, h = context.height;
    QByteArray buffer = newPixelBuffer(w, h);
    if (buffer.isEmpty() || palette.empty()) return buffer;
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    const size_t n = palette.size();
    if (context.seed != 0) {
        SeededRandom random(context.seed);
        // A Fisher-Yates shuffle from the last entry down, swapping each with itself or an earlier
        // one. With one colour, i starts at 0 and the loop does not run.
        for (size_t i = n - 1; i >= 1; --i) std::swap(palette[i], palette[random.nextInt(i + 1)]);
    }
    const double ca = std::cos(p.number("angle")), sa = std::sin(p.number("angle"));
    // The grid has about the square root of n columns, at least two, and enough rows to hold all
    // colours: five colours give 2 columns and 3 rows.
    const auto columns = static_cast<size_t>(std::max(std::round(std::sqrt(double(n))), 2.0));
    const size_t rows = (n + columns - 1) / columns;
    const auto colorAt = [&](int x, int y) -> size_t {
        const double fx = double(x) / w, fy = double(y) / h;
        switch (layout) {
            case BlockLayout::verticalBands:
                return bandIndex(fx * n, n);
            case BlockLayout::horizontalBands:
                return bandIndex(fy * n, n);
            case BlockLayout::diagonal:
                // The position is projected onto the direction given by angle. Corners can fall
                // outside 0 to 1, at 45 degrees about -0.21 and 1.21, so clamping hands them to
                // the first and last bands.
                return bandIndex(gen::clampUnit((fx - 0.5) * ca + (fy - 0.5) * sa + 0.5, 0.0, 0.999) * n, n);
            case BlockLayout::grid:
                // Cells beyond the palette start over: in the 2 by 3 grid for five colours, cell 5
                // takes colour 0.
                return (bandIndex(fx * columns, columns) + columns * bandIndex(fy * rows, rows)) % n;
            case BlockLayout::duotoneSplit:
                // Only the first two colours after the shuffle are used; 1 % n falls back to 0
                // when there is just one.
                return (fx - 0.5) * ca + (fy - 0.5) * sa >= 0 ? 0 : 1 % n;
        }
        return 0;
    };
    gen::forEachRow(h, w * 4, [&](int y) {
        uint8_t* px = bytes + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, px += 4) gen::writePremultipliedArgb(px, palette[colorAt(x, y)]);
    });
    return buffer;
}

}  // namespace vd
