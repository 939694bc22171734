#include "engine/filters/distort/distort_pass.h"

#include "engine/filters/distort/distort_rows.h"
#include "engine/filters/distort/distort_tables.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/engine/run_in_bands.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace vd {

namespace {

using distort_rows::Kind;

// A displacement map and where each frame column and row reads it.
struct MapHold {
    QImage map;
    std::vector<std::int64_t> left, right;
    std::vector<float> across, down;
    std::vector<std::uint8_t> readableColumn, readableRow;
    std::vector<const std::uint8_t*> upper, lower;
};

// The geometry the row kernels read and the tables and map its pointers point into.
struct Pass {
    distort_rows::Geometry g;
    Kind kind = distort_rows::table;
    std::vector<float> rowOffsets, columnOffsets;
    MapHold map;
};

// Where the program's sampler reads a map at a normalised place u of a side of size texels: the
// texel before and after it (clamped into the side) and the one after's weight; false where the
// place is not a number.
bool mapReadAt(float u, int size, int& before, int& after, float& weight) {
    const float f = u * float(size) - 0.5f;
    if (!std::isfinite(f)) return false;
    weight = f - std::floor(f);
    const int index = kernels::floorToIndex(f);
    before = std::clamp(index, 0, size - 1);
    after = std::clamp(index + 1, 0, size - 1);
    return true;
}

// A map that is missing reads the image itself, as the program read it.
void readMapOnce(Pass& pass, const DistortDisplace& m, const QImage& packed) {
    const distort_rows::Geometry& g = pass.g;
    MapHold& hold = pass.map;
    hold.map = m.map.isNull() ? packed : m.map.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const bool tile = m.fit == DisplaceFit::tile;
    const float perUnit = float(m.pixelsPerUnit > 0 ? m.pixelsPerUnit : 1);
    // The program's wrap of a tile's place into the map, then normalised.
    const auto placeAt = [&](float p, float low, float span, float mapSide) {
        const float v = (p - low) / perUnit;
        return tile ? (v - mapSide * std::floor(v / mapSide)) / mapSide : (p - low) / span;
    };
    const float mapWidth = std::max(1.0f, float(hold.map.width())),
                mapHeight = std::max(1.0f, float(hold.map.height()));
    for (int column = int(g.left); column < int(g.right); ++column) {
        int before = 0, after = 0;
        float weight = 0;
        hold.readableColumn.push_back(mapReadAt(placeAt(float(column) + 0.5f, g.left, g.width, mapWidth),
                                                hold.map.width(), before, after, weight));
        hold.left.push_back(std::int64_t(before) * 4);
        hold.right.push_back(std::int64_t(after) * 4);
        hold.across.push_back(weight);
    }
    for (int row = int(g.top); row < int(g.bottom); ++row) {
        int before = 0, after = 0;
        float weight = 0;
        hold.readableRow.push_back(mapReadAt(placeAt(float(row) + 0.5f, g.top, g.height, mapHeight), hold.map.height(),
                                             before, after, weight));
        hold.upper.push_back(hold.map.constScanLine(before));
        hold.lower.push_back(hold.map.constScanLine(after));
        hold.down.push_back(weight);
    }
    pass.g.map = {hold.left.data(),         hold.right.data(),     hold.across.data(), hold.readableColumn.data(),
                  hold.upper.data(),        hold.lower.data(),     hold.down.data(),   hold.readableRow.data(),
                  float(m.horizontalScale), float(m.verticalScale)};
}

struct GeometryOf {
    Pass& pass;
    const QImage& packed;
    Kind operator()(const DistortTwirl& m) const {
        pass.g.p0 = float(m.angle);
        return distort_rows::twirl;
    }
    Kind operator()(const DistortPinch& m) const {
        pass.g.p0 = float(std::clamp(m.amount, -1.0, 1.0));
        return distort_rows::pinch;
    }
    Kind operator()(const DistortSpherize& m) const {
        pass.g.p0 = float(std::clamp(m.amount, -1.0, 1.0));
        pass.g.mode = int(m.axis);
        return distort_rows::spherize;
    }
    Kind operator()(const DistortZigZag& m) const {
        pass.g.p0 = float(m.amplitude);
        pass.g.p1 = float(m.ridges);
        pass.g.mode = int(m.style);
        return distort_rows::zigzag;
    }
    Kind operator()(const DistortPolar& m) const {
        pass.g.mode = int(m.direction);
        return distort_rows::polar;
    }
    Kind operator()(const DistortOffsetTable& m) const {
        for (float v : m.rowOffsets) pass.rowOffsets.push_back(storedOffset(v));
        for (float v : m.columnOffsets) pass.columnOffsets.push_back(storedOffset(v));
        pass.columnOffsets.resize(pass.columnOffsets.size() + distort_rows::kScratchPadding, 0.0f);
        pass.g.rowOffsets = pass.rowOffsets.data();
        pass.g.columnOffsets = pass.columnOffsets.data();
        return distort_rows::table;
    }
    Kind operator()(const DistortDisplace& m) const {
        readMapOnce(pass, m, packed);
        return distort_rows::displace;
    }
};

std::shared_ptr<const Pass> passFor(const QImage& packed, DistortEdges edges, QRectF frame,
                                    const DistortMapping& mapping, QPointF centre) {
    auto pass = std::make_shared<Pass>();
    distort_rows::Geometry& g = pass->g;
    g.left = float(frame.left());
    g.top = float(frame.top());
    g.right = float(frame.right());
    g.bottom = float(frame.bottom());
    g.width = g.right - g.left;
    g.height = g.bottom - g.top;
    g.radius = std::max(1.0f, std::min(g.width, g.height) / 2);
    g.cx = float(centre.x());
    g.cy = float(centre.y());
    g.wrap = edges == DistortEdges::wrap;
    pass->kind = std::visit(GeometryOf{*pass, packed}, mapping);
    return pass;
}

void drawBand(const Pass& pass, const QImage& packed, const BandSlice& slice, std::uint8_t* rows) {
    const FragmentSampler source{packed.constBits(), packed.width(), packed.height(), packed.bytesPerLine(),
                                 SamplerFilter::linear};
    const distort_rows::Band band{slice.start, slice.end, rows};
    if (kernels::useAvx2()) return distort_rows::drawBandAvx2(pass.kind, pass.g, source, band);
    distort_rows::drawBand<xsimd::default_arch>(pass.kind, pass.g, source, band);
}

}  // namespace

Task<QImage> distortPass(QImage packed, DistortEdges edges, QRectF frame, DistortMapping mapping, QPointF centre,
                         FilterRunContext context) {
    // A displacement map's conversion and reads take a while for a large one: worked away from the
    // thread that drives the run.
    std::function<std::shared_ptr<const Pass>()> planning = [packed, edges, frame, mapping, centre] {
        return passFor(packed, edges, frame, mapping, centre);
    };
    Task<std::shared_ptr<const Pass>> planned = runPixelJob(std::move(planning));
    const std::shared_ptr<const Pass> pass = co_await planned;
    const int width = packed.width(), height = packed.height();
    // Every band reads the whole image: a place may land anywhere in the frame.
    auto source = std::make_shared<const QImage>(packed);
    QByteArray pixels = viewFilterPixels(*source);
    const BandRunOptions options{32, 0, kCancellableBandPixels, source};
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [pass, source](const BandSlice& slice, std::uint8_t* rows) {
        drawBand(*pass, *source, slice, rows);
    };
    std::optional<QByteArray> bytes =
        co_await runInBands(height, context.isCancelled, 0, std::move(pixels), width, std::move(writer), options);
    if (!bytes) throw FilterCancelledSignal();
    co_return imageFromFilterPixels(std::move(*bytes), width, height);
}

}  // namespace vd
