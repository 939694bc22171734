/*
 * Redraws a picture by working backwards: for each output pixel inside the frame, warp computes
 * the position to read from, resolveEdges brings it back into the frame, and the source is sampled
 * there. The kind uniform selects the formula in warp, and p0 to p3 mean something different for
 * each kind. radial serves the kinds that turn or move a point about the centre, and tableValue
 * decodes the offset table. The uniforms and samplers carry all the input, so rows do not depend
 * on one another.
 */
#include "framework/canvas/programs/distort_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Frame {
    float left, top, right, bottom;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Point {
    float x, y;
};

// With low 0 and span 100, -5 becomes -5 + 100 = 95. floor rather than truncation makes positions
// left of low wrap correctly.
float wrapInto(float v, float low, float span) { return low + (v - low) - span * std::floor((v - low) / span); }

// The sample position resolved against the frame's edges.
Point resolveEdges(Point s, const Frame& frame, bool wrap) {
    if (wrap) return {wrapInto(s.x, frame.left, frame.width()), wrapInto(s.y, frame.top, frame.height())};
    // The half-pixel inset stops at the centres of the edge pixels, so bilinear sampling does not
    // mix in what lies beyond the frame.
    return {std::clamp(s.x, frame.left + 0.5f, frame.right - 0.5f), std::clamp(s.y, frame.top + 0.5f, frame.bottom - 0.5f)};
}

float tableValue(const FragmentSampler& table, int index, int tableWidth) {
    const auto texel = table.texel(index % tableWidth, index / tableWidth);
    const int r = int(std::lround(texel[0] * 255)), g = int(std::lround(texel[1] * 255)), b = int(std::lround(texel[2] * 255));
    // Subtracting 2^23 makes the 24-bit value signed, in steps of 1/256 pixel: bytes 128, 1, 128
    // give 384 / 256 = 1.5.
    return float(r * 65536 + g * 256 + b - 8388608) / 256.0f;
}

// Returns the point at the given distance from c, along p's direction turned by angleTurn; a
// positive turn is clockwise, as y grows downwards. A p almost on c has no direction and gives c
// itself.
Point radial(Point p, Point c, float distance, float angleTurn) {
    const float dx = p.x - c.x, dy = p.y - c.y, d = std::hypot(dx, dy);
    const float scale = d > 1e-4f ? distance / d : 0;
    const float cs = std::cos(angleTurn), sn = std::sin(angleTurn);
    const float rx = dx * scale, ry = dy * scale;
    return {c.x + rx * cs - ry * sn, c.y + rx * sn + ry * cs};
}

// Returns a sample position, so the picture appears to move the opposite way to the returned
// shift. The result may lie outside the frame; an unknown kind returns p unchanged.
Point warp(const FragmentArgs& args, Point p, const Frame& frame, Point c) {
    const auto& u = args.uniforms;
    const int kind = int(u[8]);
    const float p0 = u[10], p1 = u[11], p2 = u[12], p3 = u[13];
    const float dx = p.x - c.x, dy = p.y - c.y, d = std::hypot(dx, dy);
    const float radius = std::max(1.0f, std::min(frame.width(), frame.height()) / 2);
    switch (kind) {
        case 0: {
            if (d >= radius) return p;
            const float t = 1 - d / radius;
            // The turn is negated because it applies to the sample position. Halfway out, t is 0.5
            // and a quarter of the angle remains.
            return radial(p, c, d, -p0 * t * t);
        }
        case 1: {
            if (d >= radius || d < 1e-4f) return p;
            // The rim stays put for any amount, since 1 to any power is 1. At half the radius, p0
            // = 1 reads from about 0.93 of the radius and p0 = -1 from about 0.27.
            return radial(p, c, radius * std::pow(d / radius, 1 - 0.9f * std::clamp(p0, -1.0f, 1.0f)), 0);
        }
        case 2: {
            const float hx = std::max(0.5f, frame.width() / 2), hy = std::max(0.5f, frame.height() / 2);
            const int axis = int(p1);
            // Zeroing the unused axis makes r depend on the other alone, so the bend covers a full
            // band rather than an ellipse.
            const float ux = axis == 2 ? 0 : dx / hx, uy = axis == 1 ? 0 : dy / hy;
            const float r = std::hypot(ux, uy);
            if (r >= 1 || r < 1e-5f) return p;
            // Both curves keep 0 and 1 fixed, so the warp joins the untouched picture at the rim.
            // For r = 0.5 they give 1/3 and about 0.71; abs(p0) then blends from r towards that
            // value.
            const float bent = p0 >= 0 ? std::asin(r) * 2 / kPi : std::sin(r * kPi / 2);
            const float k = (r + (bent - r) * std::abs(p0)) / r;
            return {axis == 2 ? p.x : c.x + dx * k, axis == 1 ? p.y : c.y + dy * k};
        }
        case 3: {
            if (d >= radius) return p;
            const float fade = 1 - d / radius;
            const float wave = p0 * std::sin(d / radius * p1 * 2 * kPi) * fade;
            const int style = int(p2);
            // Dividing by d turns a shift in pixels into an angle. With p0 = 10, one ridge and d =
            // 25 of a radius of 100, the wave is 10 x 1 x 0.75 = 7.5 pixels, or 0.3 radians in
            // style 0.
            const float turn = style == 1 ? 0 : (style == 2 ? 0.5f : 1.0f) * wave / std::max(d, 1.0f);
            const float along = style == 0 ? 0 : (style == 2 ? 0.5f : 1.0f) * wave;
            return radial(p, c, d + along, turn);
        }
        case 4: {
            const float reach = std::hypot(frame.width(), frame.height()) / 2;
            if (p0 < 0.5f) {
                // Swapping the usual arguments puts zero straight up and makes angles grow
                // clockwise. A pixel directly right of the centre gets a quarter turn and reads a
                // quarter of the way across the frame.
                float angle = std::atan2(dx, -dy);
                if (angle < 0) angle += 2 * kPi;
                return {frame.left + angle / (2 * kPi) * frame.width(), frame.top + d / reach * frame.height()};
            }
            const float angle = (p.x - frame.left) / frame.width() * 2 * kPi;
            const float r = (p.y - frame.top) / frame.height() * reach;
            // This inverts the branch above, so both must share the same reach and zero direction.
            return {c.x + r * std::sin(angle), c.y - r * std::cos(angle)};
        }
        case 5: {
            const int tableWidth = std::max(1, int(u[18]));
            const int rows = int(std::lround(frame.height()));
            const int row = std::clamp(int(std::floor(p.y - frame.top)), 0, rows - 1);
            const int column = std::clamp(int(std::floor(p.x - frame.left)), 0, int(std::lround(frame.width())) - 1);
            // Column offsets start right after the row offsets: in a frame 600 pixels high, column
            // 10 reads entry 610.
            return {p.x - tableValue(args.samplers[1], row, tableWidth),
                    p.y - tableValue(args.samplers[1], rows + column, tableWidth)};
        }
        case 6: {
            const float mapW = std::max(1.0f, u[20]), mapH = std::max(1.0f, u[21]);
            const float perUnit = p3 > 0 ? p3 : 1;
            float mu, mv;
            if (p2 > 0.5f) {
                // At 2 pixels per unit, a point 300 pixels into the frame is at map pixel 150,
                // which wraps to 50 in a map 100 wide, so mu is 0.5.
                mu = wrapInto((p.x - frame.left) / perUnit, 0, mapW) / mapW;
                mv = wrapInto((p.y - frame.top) / perUnit, 0, mapH) / mapH;
            } else {
                mu = (p.x - frame.left) / frame.width();
                mv = (p.y - frame.top) / frame.height();
            }
            const auto m = args.samplers[2].sample(mu, mv);
            // Dividing by alpha recovers the map's own colour. A fully transparent map pixel
            // counts as mid grey, which shifts the sample by only about 0.004 of the scale.
            const float red = m[3] > 0 ? m[0] / m[3] : 0.5f, green = m[3] > 0 ? m[1] / m[3] : 0.5f;
            return {p.x + (red * 255 - 128) / 128 * p0, p.y + (green * 255 - 128) / 128 * p1};
        }
        default:
            return p;
    }
}

}  // namespace

FragmentProgram distortProgram() {
    FragmentProgram program;
    program.assetName = kDistortProgram;
    program.uniformCount = kDistortUniformCount;
    program.samplerCount = 3;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const auto& u = args.uniforms;
        const float width = u[0], height = u[1];
        const Frame frame{u[2], u[3], u[4], u[5]};
        const Point centre{u[6], u[7]};
        const bool wrap = u[9] < 0.5f;
        const FragmentSampler& source = args.samplers[0];
        for (int i = 0; i < count; ++i) {
            std::array<float, 4> colour;
            if (!frame.contains(xs[i], ys[i]) || frame.width() <= 0 || frame.height() <= 0) {
                // Outside the frame the exact texel is copied, so those pixels are not softened by
                // filtering.
                colour = source.texel(int(std::floor(xs[i])), int(std::floor(ys[i])));
            } else {
                const Point s = resolveEdges(warp(args, {xs[i], ys[i]}, frame, centre), frame, wrap);
                colour = source.sample(s.x / width, s.y / height);
            }
            std::copy(colour.begin(), colour.end(), rgba + 4 * i);
        }
    };
    return program;
}

}  // namespace vd
