// The distort program: every distort filter's warp, chosen by kind, inside the content frame;
// pixels outside the frame pass through. A sample that falls outside the frame wraps around to
// the frame's opposite side (edges 0) or takes the frame's nearest edge pixel (edges 1): the
// frame is the layer's content, and its transparent margins are never pulled in.
//
// Kinds, with parameters p0..p3:
// 0 twirl (p0 angle in radians): inside the circle inscribed in the frame, a pixel turns by the
//   angle times (1 - d / R)^2, the full angle at the centre and none at the rim.
// 1 pinch (p0 -1..1): inside that circle the sample lies at R (d / R)^(1 - 0.9 p0) from the
//   centre, so a positive amount pulls the picture towards the centre.
// 2 spherize (p0 -1..1, p1 axis 0 both, 1 horizontal, 2 vertical): inside the ellipse inscribed
//   in the frame, the normalised radius r samples at r blended towards asin(r) 2 / pi (a
//   bulging sphere) for positive amounts and towards sin(r pi / 2) for negative ones.
// 3 zigzag (p0 amplitude in pixels, p1 ridges, p2 style 0 around the centre, 1 out from the
//   centre, 2 pond ripples): inside the inscribed circle a sine of p1 ridges over the radius,
//   faded to nothing at the rim, turns the pixel about the centre (0), moves it along its radius
//   (1), or both at half strength each (2).
// 4 polar (p0 0 rectangular to polar, 1 polar to rectangular): the frame's columns are angles
//   clockwise from straight up and its rows radii out to the frame's half diagonal.
// 5 offset table: row y of the frame samples p.x - rowOffset(y), column x samples
//   p.y - columnOffset(x); the table holds the row offsets, then the column offsets, texel by
//   texel row-major, each (red x 65536 + green x 256 + blue - 8388608) / 256 pixels.
// 6 displace (p0, p1 horizontal and vertical scale in pixels, p2 fit 0 stretch, 1 tile, p3 pixels
//   per unit): the map's red moves the sample horizontally and green vertically by
//   (value - 128) / 128 times the scale; stretched over the frame, or tiled at one map pixel a
//   document unit.
//
// Uniforms: 0, 1 image size; 2..5 frame left, top, right, bottom; 6, 7 centre; 8 kind; 9 edges;
// 10..13 p0..p3; 14..17 reserved; 18, 19 table size; 20, 21 map size.
// Samplers: 0 the source, 1 the offset table, 2 the displacement map.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kDistortUniformCount = 22;

FragmentProgram distortProgram();

}  // namespace vd
