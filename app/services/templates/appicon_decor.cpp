/*
 * Turns an icon decor into layers. One random sequence started from the decor's seed feeds either
 * the corner-art builder or one of four path generators. The generators return pieces in authored
 * units, and pieceLayer turns each piece into a vector icon layer in canvas pixels. Since a single
 * sequence is shared, adding, removing or reordering a draw changes the picture an existing seed
 * gives.
 */
#include "services/templates/appicon_decor.h"

#include "core/utils/id_generator.h"
#include "core/utils/number_text.h"
#include "engine/generators/noise/seeded_random.h"
#include "layers/effects/effects/outer_glow_effect.h"
#include "layers/vector_icon/vector_icon_layer.h"
#include "engine/color/rgba_f.h"
#include "services/templates/appicon_decor_art.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

namespace vd {
namespace {

constexpr double kAuthoredToCanvas = 1.024;

// The path's coordinates start at the top left of bounds, not at the origin of the authored
// square, because the layer is moved to that corner. A stroked piece uses strokeWidth and ignores
// fillFor; an unstroked one must set fillFor, as calling an empty std::function throws.
struct DecorPiece {
    std::string path;
    QRectF bounds;
    bool stroked = false;
    double strokeWidth = 0;
    // Scales both the opacity and the blur of the glow; at 0 the piece gets no glow effect and
    // glowSpread is not read.
    double glow = 0;
    double glowSpread = 0;
    std::function<FillStyle(uint32_t)> fillFor{};
};

std::string fixed1(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string shortest(double value) { return ecmaNumberText(value); }

// A full circle of radius r from the left end of its horizontal diameter, as two half-arcs.
std::string circleArcs(double r) {
    // SVG draws nothing for an arc that ends where it starts, hence two halves. The commands are
    // relative, so the caller's M places the circle: r = 340 gives "a 340 340 0 1 0 680 0 a 340
    // 340 0 1 0 -680 0".
    const std::string radii = "a " + shortest(r) + " " + shortest(r) + " 0 1 0 ";
    return radii + shortest(2 * r) + " 0 " + radii + shortest(-2 * r) + " 0";
}

FillStyle orbFill(uint32_t paint) {
    const RgbaF c = RgbaF::fromArgb(paint);
    // The middle stop scales the paint's own alpha, so a paint at 0.5 has 0.21 there. The last
    // stop keeps the paint's colour at zero alpha, so the fade does not drift towards black.
    return GradientFill{GradientType::radial,
                        {GradientStop{paint, 0.0}, GradientStop{c.withAlpha(c.a * 0.42).toArgb(), 0.5},
                         GradientStop{c.withAlpha(0).toArgb(), 1.0}},
                        std::numbers::pi / 2, QPointF(0.5, 0.5), 0.5};
}

std::vector<DecorPiece> orbPieces(SeededRandom& random) {
    static constexpr QPointF kAnchors[3]{{0.16, 0.18}, {0.86, 0.3}, {0.62, 0.88}};
    // Rotates the order of the anchors without repeating one: a start of 2 visits 2, 0, 1.
    const uint64_t start = random.nextInt(3);
    std::vector<DecorPiece> pieces;
    for (uint64_t i = 0; i < 3; ++i) {
        const QPointF anchor = kAnchors[(i + start) % 3];
        // Named locals fix the order of the three draws; as arguments of one call their order
        // would be unspecified.
        const double jx = random.nextDouble();
        const double jy = random.nextDouble();
        const double u = random.nextDouble();
        const double r = 230 + 150 * u;
        // Orbs may hang over the edge: the first anchor with jx = jy = 0.5 and u = 0 has its
        // centre at (160, 180) and r = 230, so its box starts at (-70, -50).
        const QPointF centre(anchor.x() * 1000 + (jx - 0.5) * 130, anchor.y() * 1000 + (jy - 0.5) * 130);
        pieces.push_back(DecorPiece{"M 0 " + shortest(r) + " " + circleArcs(r),
                                    QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), false, 0, 0, 0.35,
                                    orbFill});
    }
    return pieces;
}

std::vector<DecorPiece> ringPieces(SeededRandom& random) {
    const double step = random.nextDouble() * 45 + 105;
    std::string path;
    // A step of 105 gives six rings, from 340 to 865; a step of 150 gives four, from 340 to 790.
    for (double r = 340; r < 900; r += step) {
        if (!path.empty()) path += ' ';
        path += "M " + fixed1(500 - r) + " 500 " + circleArcs(r);
    }
    return {DecorPiece{path, QRectF(0, 0, 1000, 1000), true, 6, 1, 0.35}};
}

std::vector<DecorPiece> rayPieces(SeededRandom& random) {
    const double a = random.nextDouble();
    std::string path;
    for (int i = 0; i < 14; ++i) {
        // One draw turns the whole fan, so the 14 rays stay evenly spaced. They start 330 units
        // from the centre, leaving the middle clear, and end at 1100, beyond the corners at about
        // 707.
        const double theta = i * 2 * std::numbers::pi / 14 + a * std::numbers::pi;
        if (!path.empty()) path += ' ';
        path += "M " + fixed1(500 + 330 * std::cos(theta)) + " " + fixed1(500 + 330 * std::sin(theta)) + " L " +
                fixed1(500 + 1100 * std::cos(theta)) + " " + fixed1(500 + 1100 * std::sin(theta));
    }
    return {DecorPiece{path, QRectF(0, 0, 1000, 1000), true, 5, 1, 0.35}};
}

std::vector<DecorPiece> arcPieces(SeededRandom& random) {
    const double a = random.nextDouble();
    const double b = random.nextDouble();
    // The bend f and the slant c are shared by the four curves, while u1 and u2 vary the control
    // points of each one.
    const double f = a * 220 + 320;
    const double c = b * 280 - 140;
    std::string path;
    for (int i = 0; i < 4; ++i) {
        const double t = i / 3.0;
        // Baselines run from 120 to 880, and c stretches or squeezes them about the middle: c =
        // 140 gives 50 to 950.
        const double y = t * 760 + 120 + (t - 0.5) * c;
        const double u1 = random.nextDouble();
        const double u2 = random.nextDouble();
        if (!path.empty()) path += ' ';
        // Both ends lie 160 units outside the square, so the ends of the strokes do not show.
        path += "M -160 " + fixed1(y) + " C " + shortest(260 + 80 * u1) + " " + fixed1(y - f) + " " +
                shortest(740 - 80 * u2) + " " + fixed1(y + 0.55 * f) + " 1160 " + fixed1(y - 60 + 0.3 * c);
    }
    return {DecorPiece{path, QRectF(0, 0, 1000, 1000), true, 5, 1, 0.38}};
}

std::vector<DecorPiece> geometryFor(IconDecorKind kind, SeededRandom& random) {
    switch (kind) {
        case IconDecorKind::orbs: return orbPieces(random);
        case IconDecorKind::rings: return ringPieces(random);
        case IconDecorKind::rays: return rayPieces(random);
        case IconDecorKind::arcs: return arcPieces(random);
        default: throw std::logic_error(std::string(iconDecorKindName(kind)) + " has no authored geometry");
    }
}

LayerPtr pieceLayer(const IconDecor& decor, const DecorPiece& piece, uint32_t paint) {
    LayerCommon common;
    common.id = IdGenerator::generate();
    common.name = "appicon_decor";
    common.transform = glm::translate(glm::dmat4(1.0), glm::dvec3(piece.bounds.left() * kAuthoredToCanvas,
                                                                  piece.bounds.top() * kAuthoredToCanvas, 0));
    common.bounds = QRectF(0, 0, piece.bounds.width() * kAuthoredToCanvas, piece.bounds.height() * kAuthoredToCanvas);
    if (piece.glow > 0) {
        OuterGlowEffect glow;
        glow.id = "appicon_decor_glow";
        // With a decor opacity of 0.3 and a glow of 1 this is 0.66; the 0.8 cap takes over from
        // about 0.364. The fill below uses the plain decor colour, so the decor's opacity is not
        // applied twice.
        glow.opacity = std::clamp(decor.opacity * 2.2 * piece.glow, 0.0, 0.8);
        glow.fillStyle = SolidFill{decor.color};
        glow.blur = piece.glow * 35.84;
        glow.spread = piece.glowSpread;
        common.effects.push_back(glow);
    }
    // The view box stays in authored units while the layer's bounds are in pixels; the path text
    // itself is never rescaled.
    const QSizeF viewBox = piece.bounds.size();
    if (piece.stroked) {
        return std::make_shared<VectorIconLayer>(std::move(common), piece.path, viewBox, std::nullopt, SolidFill{paint},
                                                 piece.strokeWidth * kAuthoredToCanvas);
    }
    return std::make_shared<VectorIconLayer>(std::move(common), piece.path, viewBox, piece.fillFor(paint), std::nullopt,
                                             0.0);
}

}  // namespace

std::vector<LayerPtr> appIconDecorLayers(const IconDecor& decor) {
    SeededRandom random(decor.seed);
    if (isCornerArt(decor.kind)) return {appIconDecorArtLayer(decor, random)};
    // withAlpha replaces the alpha, so an alpha carried by decor.color has no effect on the paint.
    const uint32_t paint = RgbaF::fromArgb(decor.color).withAlpha(std::clamp(decor.opacity, 0.0, 1.0)).toArgb();
    std::vector<LayerPtr> layers;
    for (const DecorPiece& piece : geometryFor(decor.kind, random)) layers.push_back(pieceLayer(decor, piece, paint));
    return layers;
}

}  // namespace vd
