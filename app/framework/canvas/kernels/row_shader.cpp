/*
 * Turns runs of device pixels into premultiplied RGBA bytes for solid colours, gradients, images
 * and fragment programs. RowShader::make picks the shader; its constructor inverts the transform
 * once, and shade then works in spans of kSpan pixels, mapping their centres back through that
 * inverse before it looks up or computes colours. Apart from the solid one, the shaders keep a
 * reference to the ShaderData they were made from, so it must outlive them. shade writes no
 * member, its working buffers being on the stack.
 */
#include "framework/canvas/kernels/row_shader.h"

#include "framework/canvas/kernels/pixel_math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;

constexpr int kSpan = 256;  // pixels shaded per inner step, so coordinates stay on the stack

// Coordinates of the pixel centres (x0 + i + 0.5, y + 0.5) mapped through m.
void mapSpan(const QTransform& m, int x0, int y, int count, float* xs, float* ys) {
    const double py = y + 0.5;
    // Without perspective, a step of one pixel moves the mapped point by the same amount each
    // time, so two additions per pixel replace the full product. The running sums are doubles,
    // which keeps the rounding they gather along a span far below what the float results can show.
    if (m.type() <= QTransform::TxShear) {
        double x = (x0 + 0.5) * m.m11() + py * m.m21() + m.dx();
        double yy = (x0 + 0.5) * m.m12() + py * m.m22() + m.dy();
        for (int i = 0; i < count; ++i) {
            xs[i] = float(x);
            ys[i] = float(yy);
            x += m.m11();
            yy += m.m12();
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const double px = x0 + i + 0.5;
        const double w = m.m13() * px + m.m23() * py + m.m33();
        // w = 0 maps the pixel to infinity: NaN marks it as lying outside everything.
        const double inv = w != 0 ? 1.0 / w : std::numeric_limits<double>::quiet_NaN();
        xs[i] = float((m.m11() * px + m.m21() * py + m.dx()) * inv);
        ys[i] = float((m.m12() * px + m.m22() * py + m.dy()) * inv);
    }
}

void storePremultiplied(const float* c, float alpha, u8* out) {
    const float a = std::clamp(c[3], 0.0f, 1.0f) * alpha;
    const u8 ab = toByte(a);
    for (int k = 0; k < 3; ++k) out[k] = std::min(toByte(std::clamp(c[k], 0.0f, 1.0f) * a), ab);
    out[3] = ab;
}

class SolidShader final : public RowShader {
  public:
    explicit SolidShader(std::uint32_t rgba) : _rgba(rgba) {}
    void shade(int, int, int count, u8* rgba) const override {
        for (int i = 0; i < count; ++i) std::copy_n(reinterpret_cast<const u8*>(&_rgba), 4, rgba + i * 4);
    }
    bool constantColor(std::uint32_t& rgba) const override {
        rgba = _rgba;
        return true;
    }

  private:
    std::uint32_t _rgba;
};

class GradientShader final : public RowShader {
  public:
    // The matrix product goes from shader space through local to device space, and its inverse
    // leads back. Each reciprocal stays 0 where the gradient has no length, radius or angle to
    // spread over; degenerate() relies on exactly that value.
    GradientShader(const ShaderData& data, const QTransform& deviceFromLocal, float alpha)
        : _data(data), _shaderFromDevice((data.matrix * deviceFromLocal).inverted()), _alpha(alpha) {
        const QPointF d = data.to - data.from;
        _dx = d.x();
        _dy = d.y();
        const double len2 = _dx * _dx + _dy * _dy;
        _invLen2 = len2 > 0 ? 1.0 / len2 : 0;
        _invRadius = data.radius > 0 ? 1.0 / data.radius : 0;
        const double span = data.endAngle - data.startAngle;
        _invSpan = span > 0 ? 1.0 / span : 0;
    }

    void shade(int x0, int y, int count, u8* rgba) const override {
        float xs[kSpan], ys[kSpan], ts[kSpan];
        for (int done = 0; done < count; done += kSpan) {
            const int n = std::min(kSpan, count - done);
            mapSpan(_shaderFromDevice, x0 + done, y, n, xs, ys);
            parameters(xs, ys, n, ts);
            for (int i = 0; i < n; ++i) colorAt(ts[i], rgba + (done + i) * 4);
        }
    }

  private:
    bool degenerate() const {
        switch (_data.kind) {
            case ShaderData::Kind::linear:
                return _invLen2 == 0;
            case ShaderData::Kind::radial:
                return _invRadius == 0;
            default:
                return _invSpan == 0;
        }
    }

    void parameters(const float* xs, const float* ys, int n, float* ts) const {
        const double cx = _data.from.x(), cy = _data.from.y();
        if (degenerate()) {
            // Nothing to spread over: decal draws nothing, clamp the last colour, the
            // repeating modes the mean colour (t = NaN marks it).
            std::fill_n(ts, n, _data.tileX == TileMode::clamp ? 1.0f : std::numeric_limits<float>::quiet_NaN());
            return;
        }
        switch (_data.kind) {
            case ShaderData::Kind::linear:
                // Projects the point on the line between the two ends. With from (0, 0) and to
                // (10, 0), x = 2.5 gives 25 * 0.01 = 0.25.
                for (int i = 0; i < n; ++i) ts[i] = float(((xs[i] - cx) * _dx + (ys[i] - cy) * _dy) * _invLen2);
                break;
            case ShaderData::Kind::radial:
                for (int i = 0; i < n; ++i) ts[i] = float(std::hypot(xs[i] - cx, ys[i] - cy) * _invRadius);
                break;
            default:
                for (int i = 0; i < n; ++i) {
                    double a = std::atan2(ys[i] - cy, xs[i] - cx);
                    // atan2 gives -π to π; the shift makes it one turn counted from 0, matching
                    // angles that start at the positive x axis. With a start of 0 and an end of π,
                    // a point straight along positive y gets t = 0.5. Points outside the sweep get
                    // t below 0 or above 1 and are left to the tile mode.
                    if (a < 0) a += 2 * std::numbers::pi;
                    ts[i] = float((a - _data.startAngle) * _invSpan);
                }
                break;
        }
    }

    void colorAt(float t, u8* out) const {
        // NaN comes from two places: a gradient with nothing to spread over, or a pixel that
        // perspective sends to infinity. The second, in a gradient that is not degenerate, draws
        // nothing.
        if (std::isnan(t)) {
            if (_data.tileX == TileMode::decal || !degenerate()) {
                std::fill_n(out, 4, u8(0));
                return;
            }
            return storePremultiplied(meanColor().data(), _alpha, out);
        }
        switch (_data.tileX) {
            case TileMode::clamp:
                t = std::clamp(t, 0.0f, 1.0f);
                break;
            case TileMode::repeat:
                t -= std::floor(t);
                break;
            case TileMode::mirror: {
                // Folds t into a period of 2 and reflects its upper half: 1.25 becomes 0.75, and
                // -0.25 becomes first 1.75, then 0.25.
                t -= 2 * std::floor(t / 2);
                if (t > 1) t = 2 - t;
                break;
            }
            case TileMode::decal:
                if (t < 0 || t > 1) {
                    std::fill_n(out, 4, u8(0));
                    return;
                }
                break;
        }
        const auto& pos = _data.stopPositions;
        const auto& col = _data.stopColors;
        // i becomes the upper stop of the segment that holds t, so at least two stops are needed,
        // in ascending order, with a colour for each. Stops 0, 0.5, 1 and t = 0.75 give i = 2 and
        // f = 0.5. Two stops at one position make a hard edge, where t equal to that position
        // already takes the later colour.
        std::size_t i = 1;
        while (i + 1 < pos.size() && t >= pos[i]) ++i;
        const float span = pos[i] - pos[i - 1];
        // The clamp extends the first and last colours to any t beyond the stops; a segment
        // without width gives its upper colour instead of dividing by zero.
        const float f = span > 0 ? std::clamp((t - pos[i - 1]) / span, 0.0f, 1.0f) : 1.0f;
        float c[4];
        for (int k = 0; k < 4; ++k) c[k] = col[i - 1][k] + (col[i][k] - col[i - 1][k]) * f;
        storePremultiplied(c, _alpha, out);
    }

    // The colour averaged over t in [0, 1].
    std::array<float, 4> meanColor() const {
        // Adds up the area under each segment, its width times the mean of its end colours. That
        // sum is the average only when the stops run from 0 to 1.
        std::array<float, 4> sum{};
        const auto& pos = _data.stopPositions;
        for (std::size_t i = 1; i < pos.size(); ++i)
            for (int k = 0; k < 4; ++k)
                sum[k] += (pos[i] - pos[i - 1]) * 0.5f * (_data.stopColors[i - 1][k] + _data.stopColors[i][k]);
        return sum;
    }

    const ShaderData& _data;
    QTransform _shaderFromDevice;
    float _alpha;
    double _dx = 0, _dy = 0, _invLen2 = 0, _invRadius = 0, _invSpan = 0;
};

// A box-filtered half-size copy, for shrinking without aliasing.
QImage halved(const QImage& in) {
    const int w = std::max(1, in.width() / 2), h = std::max(1, in.height() / 2);
    QImage out(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y) {
        // The limits on rows and columns repeat the only line of a source that is one pixel high
        // or wide. Averaging premultiplied bytes needs no weighting by alpha, since transparent
        // pixels carry no colour.
        const u8* r0 = in.constScanLine(std::min(2 * y, in.height() - 1));
        const u8* r1 = in.constScanLine(std::min(2 * y + 1, in.height() - 1));
        u8* o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int a = std::min(2 * x, in.width() - 1) * 4, b = std::min(2 * x + 1, in.width() - 1) * 4;
            for (int c = 0; c < 4; ++c) o[x * 4 + c] = u8((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
        }
    }
    return out;
}

class ImageShader final : public RowShader {
  public:
    // _image starts as the caller's image and may be replaced by a smaller copy, while data.image
    // stays as it was. Its pixels are read as four bytes each.
    ImageShader(const ShaderData& data, const QTransform& deviceFromLocal, float alpha)
        : _data(data), _image(data.image) {
        _imageFromDevice = (data.matrix * deviceFromLocal).inverted();
        _bilinear = data.quality != FilterQuality::none;
        if (data.quality >= FilterQuality::medium) chooseMipLevel();
        _alphaByte = std::uint32_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    }

    void shade(int x0, int y, int count, u8* rgba) const override {
        float xs[kSpan], ys[kSpan];
        for (int done = 0; done < count; done += kSpan) {
            const int n = std::min(kSpan, count - done);
            mapSpan(_imageFromDevice, x0 + done, y, n, xs, ys);
            u8* out = rgba + done * 4;
            if (_bilinear)
                for (int i = 0; i < n; ++i) bilinear(xs[i], ys[i], out + i * 4);
            else
                for (int i = 0; i < n; ++i) nearest(xs[i], ys[i], out + i * 4);
            // Scaling all four bytes by the same factor keeps the pixel premultiplied; full
            // opacity skips the pass.
            if (_alphaByte != 255)
                for (int i = 0; i < n * 4; ++i) out[i] = mulDiv255(out[i], _alphaByte);
        }
    }

  private:
    void chooseMipLevel() {
        const QTransform& m = _imageFromDevice;
        // The longer of the image-space steps for one device pixel across and one down, measured
        // before the loop alters the matrix that m refers to. The loop therefore compares it with
        // rising limits: a scale of 5 passes 2 and 4 but not 8, so the image is halved twice.
        const double scale = std::max(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
        int levels = 0;
        while (scale >= double(2 << levels) && _image.width() > 1 && _image.height() > 1 && levels < 16) {
            const double sx = double(_image.width()) / std::max(1, _image.width() / 2);
            const double sy = double(_image.height()) / std::max(1, _image.height() / 2);
            _image = halved(_image);
            _imageFromDevice *= QTransform::fromScale(1.0 / sx, 1.0 / sy);
            ++levels;
        }
    }

    // Null means that a decal tile mode leaves nothing at this place; both samplers treat it as
    // transparent.
    const u8* texel(int x, int y) const {
        const int tx = tileIndex(x, _image.width(), _data.tileX);
        const int ty = tileIndex(y, _image.height(), _data.tileY);
        if (tx < 0 || ty < 0) return nullptr;
        return _image.constScanLine(ty) + tx * 4;
    }

    void nearest(float u, float v, u8* out) const {
        // NaN must be caught before floorToIndex, whose clamp would let it through to the
        // conversion to int.
        const u8* p = std::isfinite(u) && std::isfinite(v) ? texel(floorToIndex(u), floorToIndex(v)) : nullptr;
        if (p)
            std::copy_n(p, 4, out);
        else
            std::fill_n(out, 4, u8(0));
    }

    void bilinear(float u, float v, u8* out) const {
        if (!std::isfinite(u) || !std::isfinite(v)) {
            std::fill_n(out, 4, u8(0));
            return;
        }
        // Texel centres lie at half coordinates. For u = 3.25, fu is 2.75, so texel 2 weighs 0.25
        // and texel 3 weighs 0.75.
        const float fu = u - 0.5f, fv = v - 0.5f;
        const float x0f = std::floor(fu), y0f = std::floor(fv);
        const float tx = fu - x0f, ty = fv - y0f;
        const int x0 = floorToIndex(fu), y0 = floorToIndex(fv);
        const u8* p[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
        const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
        for (int c = 0; c < 4; ++c) {
            float acc = 0;
            // A missing texel adds nothing while the weights stay as they are, so a decal image
            // fades out over its edge.
            for (int k = 0; k < 4; ++k)
                if (p[k]) acc += w[k] * p[k][c];
            out[c] = u8(std::min(255.0f, acc + 0.5f));
        }
    }

    const ShaderData& _data;
    QImage _image;
    QTransform _imageFromDevice;
    std::uint32_t _alphaByte = 255;
    bool _bilinear = false;
};

class FragmentShader final : public RowShader {
  public:
    // The samplers point straight into the pixels of data.samplers, which must stay unchanged and
    // alive as long as this shader. A sampler without a filter entry is read linearly.
    FragmentShader(const ShaderData& data, const QTransform& deviceFromLocal, float alpha)
        : _data(data), _localFromDevice(deviceFromLocal.inverted()), _alpha(alpha) {
        for (std::size_t i = 0; i < data.samplers.size(); ++i) {
            const QImage& image = data.samplers[i];
            _samplers.push_back(
                FragmentSampler{image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                                i < data.samplerFilters.size() ? data.samplerFilters[i] : SamplerFilter::linear});
        }
    }

    void shade(int x0, int y, int count, u8* rgba) const override {
        float xs[kSpan], ys[kSpan], colors[kSpan * 4];
        const FragmentArgs args{_data.uniforms, _samplers};
        for (int done = 0; done < count; done += kSpan) {
            const int n = std::min(kSpan, count - done);
            mapSpan(_localFromDevice, x0 + done, y, n, xs, ys);
            _data.program.shadeRow(args, xs, ys, n, colors);
            for (int i = 0; i < n; ++i) {
                // Programs write premultiplied colour: only the paint's alpha remains to apply.
                const float* c = colors + i * 4;
                u8* out = rgba + (done + i) * 4;
                // Alpha is stored first because it caps the colours: a program that writes red 0.8
                // with alpha 0.5 gets red 204 cut to 128 at full paint opacity.
                out[3] = toByte(std::clamp(c[3], 0.0f, 1.0f) * _alpha);
                for (int k = 0; k < 3; ++k) out[k] = std::min(toByte(std::clamp(c[k], 0.0f, 1.0f) * _alpha), out[3]);
            }
        }
    }

    bool unevenRows() const override { return true; }

  private:
    const ShaderData& _data;
    QTransform _localFromDevice;
    float _alpha;
    std::vector<FragmentSampler> _samplers;
};

}  // namespace

// The colour is used as given, so it must already be premultiplied and hold any opacity.
std::unique_ptr<RowShader> RowShader::solid(std::uint32_t rgba) {
    return std::make_unique<SolidShader>(rgba);
}

std::unique_ptr<RowShader> RowShader::make(const ShaderData& data, const QTransform& deviceFromLocal, float alpha) {
    // The constructors invert without checking, so a transform that flattens the plane is caught
    // here and draws transparent pixels, as does a null image below.
    if (!deviceFromLocal.isInvertible() || !data.matrix.isInvertible()) return std::make_unique<SolidShader>(0);
    switch (data.kind) {
        case ShaderData::Kind::linear:
        case ShaderData::Kind::radial:
        case ShaderData::Kind::sweep:
            return std::make_unique<GradientShader>(data, deviceFromLocal, alpha);
        case ShaderData::Kind::image:
            if (data.image.isNull()) return std::make_unique<SolidShader>(0);
            return std::make_unique<ImageShader>(data, deviceFromLocal, alpha);
        case ShaderData::Kind::fragment:
            return std::make_unique<FragmentShader>(data, deviceFromLocal, alpha);
    }
    return std::make_unique<SolidShader>(0);
}

}  // namespace vd::kernels
