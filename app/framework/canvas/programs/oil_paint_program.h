// The oil paint program, drawn twice over a picture in bands of rows.
//
// Pass 0 lays strokes: each pixel averages the picture along the flow field's stroke through it,
// 8 steps each way of strokeLength / 8 pixels with Gaussian weights, and across it over
// +-smoothing / 2, so that paint is dragged along edges and not over them; weakly oriented areas
// (low anisotropy) get shorter strokes. Pass 1 gives the strokes body: a height made of the
// paint's luminance and the bristle noise, stretched along the stroke and keyed to layer
// coordinates so that it stays on the layer; with lighting on, that height is lit from the light
// angle (diffuse, and a highlight scaled by the shine), else the bristle only shades the paint.
// Alpha is always the sampled picture's.
//
// Uniforms: 0, 1 width and height of the picture; 2 band top (image rows); 3 pass (0 or 1);
// 4 smoothing; 5 steps each way along a stroke (8); 6 bristle; 7 stroke length; 8, 9 the light
// direction (cos, -sin of its angle); 10 shine; 11 lighting (1 or 0); 12, 13 the shift from
// image to layer pixels; 14 layer units per layer pixel for the noise.
// Samplers: 0 the picture (linear), 1 the flow field (linear: red, green cos and sin of twice the
// stroke angle, blue the anisotropy), 2 the frost noise (nearest), 3 the flow field's squares
// (oilFlowSquares).
#pragma once

class QImage;

namespace vd {

struct FragmentProgram;

inline constexpr int kOilPaintUniformCount = 15;

FragmentProgram oilPaintProgram();
// The flow field's cos and sin as the program reads them along strokes: texels 2x and 2x + 1 of row
// y hold them for texels x and x + 1, each as row y's level then row y + 1's (cos top, cos bottom,
// sin top, sin bottom), past the last row or column its own. Twice the field's width.
QImage oilFlowSquares(const QImage& flow);
// The program as the portable build (avx2 false) or the AVX2 one draws it, for checking that both
// draw the same; avx2 needs a processor with AVX2.
FragmentProgram oilPaintProgramFor(bool avx2);

}  // namespace vd
