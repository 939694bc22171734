// The geometry each distort filter hands to the distort program: a kind and its few numbers, an
// offset per frame row and column, or a displacement map.
#pragma once

#include <QImage>

#include <array>
#include <variant>
#include <vector>

namespace vd {

enum class DistortEdges { wrap, repeat };
enum class PolarDirection { rectToPolar, polarToRect };
enum class SpherizeAxis { normal, horizontal, vertical };
enum class ZigZagStyle { aroundCenter, outFromCenter, pondRipples };
enum class DisplaceFit { stretch, tile };
enum class WaveShape { sine, triangle, square };

struct DistortTwirl {
    double angle = 0;  // radians
};
struct DistortPinch {
    double amount = 0;  // a fraction
};
struct DistortSpherize {
    double amount = 0;
    SpherizeAxis axis = SpherizeAxis::normal;
};
struct DistortZigZag {
    double amplitude = 0;  // pixels
    double ridges = 0;
    ZigZagStyle style = ZigZagStyle::pondRipples;
};
struct DistortPolar {
    PolarDirection direction = PolarDirection::rectToPolar;
};
struct DistortOffsetTable {
    std::vector<float> rowOffsets;     // horizontal shift of each frame row, pixels
    std::vector<float> columnOffsets;  // vertical shift of each frame column, pixels
};
struct DistortDisplace {
    QImage map;
    double horizontalScale = 0;  // pixels
    double verticalScale = 0;
    DisplaceFit fit = DisplaceFit::stretch;
    double pixelsPerUnit = 1;
};

using DistortMapping = std::variant<DistortTwirl, DistortPinch, DistortSpherize, DistortZigZag, DistortPolar,
                                    DistortOffsetTable, DistortDisplace>;

// The kind number the program reads: the mapping's position in the variant.
inline int distortKindOf(const DistortMapping& mapping) { return int(mapping.index()); }
// The four numbers the program reads for the mapping.
std::array<double, 4> distortParamsOf(const DistortMapping& mapping);

}  // namespace vd
