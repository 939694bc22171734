// Painting a text layer in its box: clip, slant, then the shadow, outline and fill passes, each
// laying the same text out again with its own colours so that glyphs land in the same places.
#include "layers/text/text_layer.h"

#include "framework/canvas/canvas.h"
#include "core/fill/fill_paint.h"
#include "core/fill/fill_style.h"
#include "layers/text/text_block.h"
#include "layers/text/text_on_path.h"
#include "layers/text/text_span_source.h"

namespace vd {
namespace {

// Opaque white serves as a mask: under a gradient only the coverage of the glyphs matters, since
// srcIn replaces their colour.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Written as a negation so that a rectangle with a NaN edge also counts as empty.
bool emptyBox(const QRectF& r) { return !(r.left() < r.right() && r.top() < r.bottom()); }

// Blur radius to the standard deviation the canvas blurs with.
double sigmaOf(double radius) { return radius > 0 ? radius * 0.57735 + 0.5 : 0; }

// Paints one layer once. It keeps references to the layer, its fields and the canvas, so it must
// not outlive the render() call that makes it.
class BoxPainter {
  public:
    BoxPainter(const TextLayer& layer, Canvas& canvas)
        : _layer(layer), _f(layer.fields()), _canvas(canvas), _origin(layer.bounds().topLeft()) {}

    // The order is the stacking: the shadow lies lowest, then the outline, and the fill covers the
    // inner half of the stroke. A fill that is neither gradient nor solid is painted black.
    void paint() {
        if (_layer.hasShadow()) shadowPass();
        if (_f.strokeWidth && *_f.strokeWidth > 0 && _f.strokeStyle) outlinePass();
        if (const GradientFill* gradient = _f.fillStyle.gradient())
            gradientFillPass(*gradient);
        else
            solidFillPass(_f.fillStyle.solid() ? _f.fillStyle.solid()->color : 0xFF000000u);
    }

  private:
    std::shared_ptr<const TextBlock> block(const TextStyle& base, const TextStyleRuns& runs, const SpanPass& pass) const {
        return _layer.createBlock(spanBuilderFor(_f.content, base, runs, pass));
    }

    QRectF rectOf(const TextBlock& b) const { return QRectF(_origin, QSizeF(b.width(), b.height())); }

    QRectF withInkReach(const QRectF& r) const {
        // The same reach render() adds to its clip, so ink outside the box is not cut off by the
        // shading layer either.
        const double side = _layer.inkSideReach();
        return r.adjusted(-side, -_layer.inkHeadroom(), side, 0);
    }

    // The rectangle of a run's text in a measuring block, in layer space.
    RunFillRect runRects(std::shared_ptr<const TextBlock> measuring) const {
        // The callback captures copies and a shared pointer to the block, so it holds no reference
        // to this painter.
        const TextStyleRuns stored = _f.runs;
        const bool fitted = _layer.fit() != nullptr;
        return [measuring, stored, fitted, origin = _origin](const TextStyleRun& given) -> std::optional<QRectF> {
            TextStyleRun run = given;
            // Line fitting can hand over runs that differ from the stored ones. The stored run
            // holding the start is measured instead: for a stored run 0-10 and a given run 5-8,
            // the gradient still spans 0-10.
            if (fitted)
                for (const TextStyleRun& own : stored)
                    if (own.s <= given.s && given.s < own.e) {
                        run = own;
                        break;
                    }
            QRectF united;
            for (const TextBox& box : measuring->boxesForSelection(run.s, run.e, BoxHeightStyle::max))
                united = united.isNull() ? box.rect : united.united(box.rect);
            if (emptyBox(united)) return std::nullopt;
            return united.translated(origin);
        };
    }

    // The gradient is laid over r, but the layer and the filled rectangle cover the wider area, so
    // ink reaching past the box is coloured too.
    void shaded(const QRectF& r, const FillStyle& fill, const std::function<void()>& inside) {
        const QRectF area = withInkReach(r);
        _canvas.saveLayer(area, Paint{});
        inside();
        Paint shader;
        applyFillStyle(shader, fill, r);
        // srcIn keeps the gradient only where the layer already has glyph coverage, so inside()
        // must have painted first.
        shader.blendMode = BlendMode::srcIn;
        _canvas.drawRect(area, shader);
        _canvas.restore();
    }

    void shadowPass() {
        TextStyle base = _layer.baseTextStyle();
        // A blur radius of 10 becomes a sigma of about 6.27, and a radius of 0 a sharp shadow. Run
        // fills are stripped below so that no run brings its own colour into the shadow.
        base.shadows = std::vector<TextShadow>{{_f.shadowColor, _f.shadowOffset, sigmaOf(_f.shadowBlurRadius)}};
        block(base, runsWithoutFill(_layer.layoutRuns()), {RunFillMode::normal, _f.shadowColor, {}, {}})
            ->paint(_canvas, _origin);
    }

    void outlinePass() {
        const FillStyle& style = *_f.strokeStyle;
        Paint stroke = Paint::stroke(style.solid() ? style.solid()->color : kWhite, *_f.strokeWidth);
        stroke.strokeJoin = StrokeJoin::round;
        const auto outline =
            block(_layer.baseTextStyle(), runsWithoutFill(_layer.layoutRuns()), {RunFillMode::normal, {}, stroke, {}});
        // A solid outline needs no mask and goes straight to the canvas; other styles are shaded
        // through a layer.
        if (style.isSolid()) return outline->paint(_canvas, _origin);
        const QRectF r = rectOf(*outline);
        if (!emptyBox(r)) shaded(r, style, [&] { outline->paint(_canvas, _origin); });
    }

    void solidFillPass(std::uint32_t colour) {
        const TextStyle base = _layer.baseTextStyle();
        const TextStyleRuns runs = _layer.layoutRuns();
        SpanPass pass{RunFillMode::normal, colour, {}, {}};
        // Runs with gradients need their rectangles before they can be coloured, so the text is
        // laid out once to measure and then again to paint with the result.
        if (!gradientRunsOf(_f.runs).empty()) pass.runFillRect = runRects(block(base, runs, pass));
        block(base, runs, pass)->paint(_canvas, _origin);
    }

    void gradientFillPass(const GradientFill& gradient) {
        const TextStyle base = _layer.baseTextStyle();
        const TextStyleRuns runs = _layer.layoutRuns();
        const bool carry = runsCarryFill(_f.runs);
        const auto gradientBase =
            block(base, runs, {carry ? RunFillMode::layerGradientBase : RunFillMode::normal, kWhite, {}, {}});
        const QRectF r = rectOf(*gradientBase);
        // Without an area there is nothing to spread a gradient over; the fills of the runs are
        // skipped as well.
        if (emptyBox(r)) return;
        shaded(r, FillStyle(gradient), [&] { gradientBase->paint(_canvas, _origin); });
        // Run fills are painted after the layer is restored. Inside it, srcIn would replace their
        // colours with the layer's gradient.
        if (carry)
            block(base, runs, {RunFillMode::runFillsOnly, kWhite, {}, runRects(gradientBase)})->paint(_canvas, _origin);
    }

    const TextLayer& _layer;
    const TextLayerFields& _f;
    Canvas& _canvas;
    QPointF _origin;
};

}  // namespace

void TextLayer::render(Canvas& canvas, const LayerRenderContext&) const {
    if (_fields.content.isEmpty()) return;
    if (_fields.textPath) return renderTextOnPath(*this, canvas);
    // The clip and the slant each save the canvas only when they apply; going back to this count
    // undoes none, one or both.
    const int restoreTo = canvas.saveCount();
    const QRectF box = bounds();
    if (_fields.hasFixedHeight && box.height() > 0) {
        canvas.save();
        // The clip is set before the shear and so is upright, which is why it must be widened by
        // the slant's overhang. The bottom edge gets no extra room.
        const double side = slantOverhang() + inkSideReach();
        canvas.clipRect(QRectF(QPointF(box.left() - side, box.top() - inkHeadroom()),
                               QPointF(box.right() + side, box.bottom())));
    }
    if (const double shear = slantShear(); shear != 0) {
        canvas.save();
        // Moving the centre to zero keeps the middle of the box in place. With a shear of 0.5, a
        // point 20 above the centre moves 10 to the right and one 20 below moves 10 to the left.
        const double centre = box.center().y();
        canvas.translate(0, centre);
        canvas.concat(QTransform(1, 0, -shear, 1, 0, 0));
        canvas.translate(0, -centre);
    }
    BoxPainter(*this, canvas).paint();
    canvas.restoreToCount(restoreTo);
}

}  // namespace vd
