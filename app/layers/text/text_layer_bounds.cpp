// The bounds members of TextLayer: slant, ink reach above and beside the box, measured size.
#include "layers/text/text_layer.h"

#include "core/fonts/font_generation.h"
#include "core/fonts/font_ink_extents.h"
#include "layers/text/text_block.h"
#include "layers/text/text_layout_memo.h"
#include "layers/text/text_layout_utils.h"
#include "layers/text/text_on_path.h"
#include "layers/text/text_painter.h"
#include "layers/text/text_span_builder.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace vd {
namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// Which kinds of character a text holds, so that inkHeadroom() consults only the ink heights that
// matter to it. All three stay false for a text made of blanks.
struct Scripts {
    bool basic = false, accented = false, other = false;
};

Scripts scriptsOf(const QString& text) {
    Scripts found;
    for (const char32_t c : QStringView(text).toUcs4()) {
        // Control characters, spaces, the no-break space, the zero-width space and the byte order
        // mark leave no ink, so they must not raise the headroom.
        if (c <= 0x20 || c == 0xA0 || c == 0x200B || c == 0xFEFF) continue;
        // The first range is printable ASCII; the accented ranges are Latin letters, combining
        // marks and Latin Extended Additional. So "é" (0xE9) is accented, while "©" (0xA9) falls
        // between the ranges and counts as other.
        if (c >= 0x21 && c <= 0x7E)
            found.basic = true;
        else if ((c >= 0xC0 && c <= 0x24F) || (c >= 0x300 && c <= 0x36F) || (c >= 0x1E00 && c <= 0x1EFF))
            found.accented = true;
        else
            found.other = true;
    }
    return found;
}

// The layer's own family comes first, then each run family not yet listed, so no font is looked up
// twice.
std::vector<std::string> familiesOf(const TextLayerFields& fields) {
    std::vector<std::string> families{fields.fontFamily};
    for (const TextStyleRun& run : fields.runs)
        if (run.fontFamily && std::ranges::find(families, *run.fontFamily) == families.end())
            families.push_back(*run.fontFamily);
    return families;
}

}  // namespace

bool TextLayer::hasShadow() const {
    return _fields.shadowBlurRadius > 0 || !_fields.shadowOffset.isNull();
}

// Text on a path and warped, distorted or puppet-deformed text ignore the slant; slantShear() then
// gives 0 whatever slantDeg holds.
bool TextLayer::slantSupported() const {
    return !_fields.textPath && !warp() && !distortQuad() && !puppet();
}

double TextLayer::slantShear() const {
    if (_fields.slantDeg == 0 || !slantSupported()) return 0;
    // The clamp keeps the tangent small: 30 degrees gives about 0.577, and a stored 80 degrees
    // gives the same.
    return std::tan(std::clamp(_fields.slantDeg, -30.0, 30.0) * std::numbers::pi / 180);
}

// Reads layoutRuns() rather than the stored runs, so sizes changed by line fitting count. That
// call takes the memo's lock.
double TextLayer::largestLayoutSize() const {
    double largest = _fields.fontSize;
    for (const TextStyleRun& run : layoutRuns())
        if (run.fontSize) largest = std::max(largest, *run.fontSize);
    return largest;
}

double TextLayer::slantOverhang() const {
    const double shear = slantShear();
    // The shear turns about the box's middle, so an edge moves by shear times half the height; a
    // quarter of the largest size covers ink outside the box. At 30 degrees, height 100 and size
    // 40 this is 0.577 x (50 + 10), about 34.6.
    return shear == 0 ? 0 : std::abs(shear) * (bounds().height() / 2 + 0.25 * largestLayoutSize());
}

double TextLayer::inkHeadroom() const {
    if (_fields.content.isEmpty() || _fields.textPath) return 0;
    TextLayoutMemo& m = memo();
    // The lock is recursive, and has to be: largestLayoutSize() and layoutRuns() below reach
    // fit(), which locks the same memo again on this thread.
    std::lock_guard guard(m.lock);
    m.renew(FontGeneration::current());
    if (m.headroom) return *m.headroom;
    const double size = largestLayoutSize();
    const Scripts scripts = scriptsOf(_fields.content);
    std::optional<double> top;
    bool accentFallback = false;
    for (const std::string& family : familiesOf(_fields)) {
        const auto ink = FontInkExtents::instance().of(family);
        // A family without known extents is passed over; if none has any, top stays empty and the
        // floor alone decides.
        if (!ink) continue;
        double value = scripts.basic && ink->basicTop > 0 ? ink->basicTop : 0;
        if (scripts.accented) value = std::max(value, ink->accentedTop);
        if (scripts.other) value = std::max(value, ink->otherTop);
        top = std::max(top.value_or(value), value);
        accentFallback = accentFallback || (scripts.accented && !ink->fullAccents);
    }
    // The least headroom given to text in a box, a quarter of the largest size. It also stands in
    // when nothing can be measured.
    const double floor = 0.25 * size;
    double result = floor;
    if (top) {
        // Measured on the whole text as one paragraph, whatever block the layer paints with.
        const Paragraph plain = laidOutPainter(buildStyledSpan(baseTextStyle(), _fields.content, layoutRuns()),
                                               _fields.textAlign, LineBehaviour::firstLine, 0,
                                               bounds().width() > 0 ? bounds().width() : kNoLimit);
        // Ink height above the baseline less the room the paragraph already has there. With top
        // 1.1, size 40 and a baseline at 38, this is 44 - 38 = 6, which the floor of 10 then
        // replaces.
        double h = *top * size - plain.alphabeticBaseline();
        if (accentFallback) h = std::max(h, 0.4 * size);
        // The NaN test is needed because std::max(h, floor) would return a NaN h unchanged, and
        // the memo would keep it.
        result = std::isnan(h) ? floor : std::max(h, floor);
    }
    m.headroom = result;
    return result;
}

double TextLayer::inkSideReach() const {
    if (_fields.content.isEmpty() || _fields.textPath) return 0;
    TextLayoutMemo& m = memo();
    std::lock_guard guard(m.lock);
    m.renew(FontGeneration::current());
    if (m.sideReach) return *m.sideReach;
    const TextStyleRuns runs = layoutRuns();
    const bool italic = _fields.fontStyle == QFont::StyleItalic ||
                        std::ranges::any_of(runs, [](const TextStyleRun& r) { return r.fontStyle == QFont::StyleItalic; });
    // Both this value and ink->side are fractions of the font size. An italic text of size 40
    // whose fonts report 0.1 gets 0.25 x 40 = 10 on each side.
    double reach = italic ? 0.25 : 0;
    for (const std::string& family : familiesOf(_fields))
        if (const auto ink = FontInkExtents::instance().of(family)) reach = std::max(reach, ink->side);
    m.sideReach = reach * largestLayoutSize();
    return *m.sideReach;
}

QRectF TextLayer::measuredBounds() const {
    if (_fields.textPath) return measurePathTextBounds(*this);
    const QRectF box = bounds();
    // Fitted lines keep the box's width, and their height comes from the fitted layout unless the
    // height is fixed.
    if (const auto fitted = fit())
        return QRectF(0, 0, box.width(), _fields.hasFixedHeight ? box.height() : fitted->layout.height);
    TextMeasureStyle style{_fields.fontFamily, _fields.fontStyle, _fields.letterSpacing, _fields.lineHeight,
                           _fields.lineThrough, _fields.underline, layoutRuns()};
    const QRectF m = measureTextBounds(_fields.content, _fields.fontWeight, _fields.fontSize,
                                       _fields.hasFixedWidth ? std::optional(box.width()) : std::nullopt, style);
    return QRectF(0, 0, _fields.hasFixedWidth ? box.width() : m.width(),
                  _fields.hasFixedHeight ? box.height() : m.height());
}

// Grows the box upwards only; empty text and path text have no headroom and keep plain bounds().
QRectF TextLayer::deformationBounds() const {
    const double headroom = inkHeadroom();
    return headroom == 0 ? bounds() : bounds().adjusted(0, -headroom, 0, 0);
}

QRectF TextLayer::paintBounds() const {
    const QRectF base = EditorLayer::paintBounds();
    // slantSupported() is false for path text, so this early return never skips the path case
    // below.
    if (_fields.slantDeg != 0 && slantSupported()) {
        const double overhang = slantOverhang();
        return base.adjusted(-overhang, 0, overhang, 0);
    }
    if (_fields.textPath && !_fields.textPath->anchors.empty()) {
        const QPointF start = _fields.textPath->anchors.front().point;
        double left = start.x(), top = start.y(), right = start.x(), bottom = start.y();
        // Handles count as well as anchors, because a Bézier curve stays inside the hull of its
        // control points but can leave the box of its end points.
        for (const PathAnchor& anchor : _fields.textPath->anchors)
            for (const std::optional<QPointF>& point : {std::optional(anchor.point), anchor.inHandle, anchor.outHandle}) {
                if (!point) continue;
                left = std::min(left, point->x());
                right = std::max(right, point->x());
                top = std::min(top, point->y());
                bottom = std::max(bottom, point->y());
            }
        const QRectF around(QPointF(left, top), QPointF(right, bottom));
        const double grow = _fields.fontSize;
        return base.united(around.adjusted(-grow, -grow, grow, grow));
    }
    return base;
}

QRectF TextLayer::rasterBounds() const {
    QRectF p = paintBounds();
    // Text wrapped round obstacles can grow taller than the stored box, so the height of the
    // laid-out block is added while the height is free.
    if (takesWrapPath() && !_fields.hasFixedHeight) {
        const QRectF box = bounds();
        p = p.united(QRectF(box.topLeft(), QSizeF(box.width(), layoutBlock()->height())));
    }
    const double headroom = inkHeadroom(), side = inkSideReach();
    if (headroom == 0 && side == 0) return p;
    return p.adjusted(-side, -headroom, side, 0);
}

}  // namespace vd
