/*
 * Turns one bevel effect into paint in two stages. prepareBevelEmboss gathers the field, the
 * lookup tables and the pattern into a BevelLookups, which the returned closure shares read-only.
 * When run, the closure requests a field if one is due, has the shader compute the amounts and
 * lays the red and green channels down as two tinted passes. A missing field or table leaves the
 * bevel unpainted, while a missing pattern only leaves out the texture. bevelCacheTag reads the
 * same field and pattern caches without requesting a field, so that the key of a rendered image
 * tells which of these inputs it had.
 */
#include "engine/effects/bevel/bevel_emboss_painter.h"

#include "engine/effects/bevel/bevel_geometry.h"
#include "engine/effects/bevel/bevel_shader.h"
#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "engine/effects/contour_lut_textures.h"
#include "engine/effects/effect_cache_key.h"
#include "engine/effects/effect_pass_plan.h"
#include "engine/effects/effect_seams.h"
#include "engine/effects/effect_tint.h"
#include "engine/image/textures/material_texture_cache.h"
#include "engine/image/textures/seamless_pattern_cache.h"
#include "framework/canvas/canvas.h"
#include "framework/canvas/color_filter.h"

#include <QString>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

// The table is read again straight after it is asked for, so one that ensureLut finishes at once
// serves this very paint. The caller takes an empty answer as not ready.
std::optional<QImage> contourTable(const EffectContour& contour, bool antiAliased) {
    ContourLutTextures& tables = ContourLutTextures::instance();
    if (!tables.lutReady(contour, antiAliased)) tables.ensureLut(contour, antiAliased);
    return tables.lutFor(contour, antiAliased);
}

// A linear gloss contour without anti-aliasing needs no table; the shader then gets a zero flag
// for it.
bool needsGlossTable(const BevelEmbossEffect& effect) {
    return !effect.gloss().isLinear() || effect.glossAntiAliased;
}

// Seamless patterns and plain materials live in separate caches. A missing material is requested
// here and null goes back for this paint.
std::shared_ptr<const QImage> patternImage(const BevelTexture& texture) {
    if (texture.seamless) return SeamlessPatternCache::instance().lookup(texture.pattern);
    MaterialTextureCache& textures = MaterialTextureCache::instance();
    if (auto image = textures.get(texture.pattern)) return image;
    textures.requestLoad(texture.pattern);
    return nullptr;
}

bool patternReady(const BevelTexture& texture) {
    return texture.seamless ? SeamlessPatternCache::instance().isReady(texture.pattern)
                            : MaterialTextureCache::instance().contains(texture.pattern);
}

// The texture is taken by value because the coroutine can outlive the call and needs the pattern
// name while it waits.
Task<void> loadPattern(BevelTexture texture) {
    if (texture.seamless)
        co_await SeamlessPatternCache::instance().ensure(texture.pattern);
    else
        co_await MaterialTextureCache::instance().ensure(texture.pattern);
}

// The pattern under the bevel, asked for (and noted as a wait) while it is not loaded; null
// without a texture.
std::shared_ptr<const QImage> patternFor(const BevelEmbossEffect& effect) {
    if (!effect.texture || !effect.texture->enabled) return nullptr;
    const BevelTexture& texture = *effect.texture;
    std::shared_ptr<const QImage> image = patternImage(texture);
    // An image that is present but null counts as not loaded, so it is noted as a wait as well.
    if (image && !image->isNull()) return image;
    // noteWait runs the operation only while a watch is open, so in a live paint a plain material
    // depends on the requestLoad made by patternImage.
    BevelFieldCache::instance().noteWait("pattern " + texture.pattern, [texture] { return loadPattern(texture); });
    return nullptr;
}

std::optional<BevelTexturePlacement> placementFor(const BevelEmbossEffect& effect, const QImage* pattern,
                                                  const BevelContext& context, QPointF origin) {
    if (!pattern) return std::nullopt;
    const BevelTexture& texture = *effect.texture;
    QPointF offset(texture.offset.dx, texture.offset.dy);
    // An unlinked pattern does not move with the layer, so the layer's origin in raster pixels is
    // taken out again. With offset 5, origin 10 and raster scale 2 this gives 5 - 20 = -15; a
    // field starting at -32 then sees the pattern at -15 + 32 = 17.
    if (!texture.linkWithLayer) offset -= context.origin * context.rasterScale;
    const double sign = texture.invert ? -1 : 1;
    // Scale and depth are percentages: scale 50 makes a 200 pixel tile 100 wide, and depth 50 at
    // raster scale 2 gives 50 / 100 * 4 * 2 = 4, or -4 when inverted.
    return BevelTexturePlacement{
        *pattern, offset - origin,
        QSizeF(pattern->width() * texture.scale / 100, pattern->height() * texture.scale / 100),
        sign * texture.depth / 100 * 4 * context.rasterScale};
}

// One tinted pass: the amount of one channel becomes coverage for the fill.
void paintAmountPass(Canvas& canvas, const QImage& amounts, QPointF origin, int channel, const FillStyle& fill,
                     double opacity, const BlendChoice& blend, double soften) {
    if (opacity <= 0) return;
    const QRectF rect(origin, amounts.size());
    Paint layer;
    layer.blendMode = bevelPassBlendMode(blend);
    if (soften > 0) layer.imageFilter = ImageFilter::blur(soften / 2, soften / 2);
    // The blur gets half of soften, and the layer grows by three times that plus two pixels so
    // that the softened edge is not cut at its bounds. Soften 10 gives a blur of 5 and a margin of
    // 17.
    const double grow = soften * 1.5 + 2;
    canvas.saveLayer(rect.adjusted(-grow, -grow, grow, grow), layer);
    // Four rows of five make red, green, blue and alpha. Index 15 + channel lies in the alpha row,
    // so the chosen channel becomes alpha and the colours become zero; channel 1 sets index 16,
    // green to alpha.
    std::array<double, 20> matrix{};
    matrix[15 + channel] = 1;
    Paint coverage;
    coverage.colorFilter = ColorFilter::matrix(matrix);
    canvas.drawImage(amounts, origin, coverage);
    // srcIn keeps the fill only where the coverage drawn just before has alpha, so the two draws
    // cannot swap. The saved layer confines this to the pass; its own blend mode applies at
    // restore.
    canvas.drawRect(rect, tintPaint(fill, BlendMode::srcIn, rect, opacity));
    canvas.restore();
}

// The pass images hold an unlinked pattern as it lay under the body: the key follows the body's
// place, which the body's own tag leaves out so that other effects survive a move.
std::string patternPlaceTag(const BevelContext& context) {
    const QPointF at = context.origin + context.boundsOrigin;
    // Seventeen significant digits tell any two different doubles apart, so even a tiny move
    // changes the tag.
    return "@" + QString::number(at.x(), 'g', 17).toStdString() + "," + QString::number(at.y(), 'g', 17).toStdString();
}

// What one bevel paints from, looked up where its layer records.
struct BevelLookups {
    BevelEmbossEffect effect;
    BevelContext context;
    std::pair<double, double> band;
    int pad = 0;
    std::string key;
    // Decided at lookup time; postRequest checks the need again when the request really runs.
    bool requestField = false;
    std::optional<QImage> field;
    // Stays false when the field or a table the effect needs is missing, which stops paintFrom.
    bool tablesReady = false;
    std::optional<QImage> gloss, profile;
    std::shared_ptr<const QImage> pattern;
};

// The field, tables and pattern, each asked for only once what it follows is there.
void lookUp(BevelLookups& in) {
    BevelFieldCache& fields = BevelFieldCache::instance();
    fields.noteNeeded(in.key, in.context.signature);
    // The lookup below may answer an older field of the same key. The request still goes out for
    // the current signature, and the older field is painted until then.
    in.requestField = fields.needsField(in.key, in.context.signature);
    in.field = fields.lookup(in.key, in.context.signature);
    if (!in.field) return;
    const BevelEmbossEffect& effect = in.effect;
    if (needsGlossTable(effect) && !(in.gloss = contourTable(effect.gloss(), effect.glossAntiAliased))) return;
    if (effect.contour && effect.contour->enabled() &&
        !(in.profile = contourTable(effect.contour->contour(), effect.contour->antiAliased())))
        return;
    in.tablesReady = true;
    in.pattern = patternFor(effect);
}

void paintFrom(Canvas& canvas, const BevelLookups& in, const QImage& silhouette, QPointF offset) {
    const int pad = in.pad;
    const std::optional<QImage>& field = in.field;
    // A fallback field may belong to a silhouette of another size and could not be aligned with
    // this one. A 100 by 80 silhouette with pad 32 needs a field of 164 by 144.
    if (!field || field->width() != silhouette.width() + 2 * pad || field->height() != silhouette.height() + 2 * pad)
        return;
    if (!in.tablesReady) return;
    const BevelEmbossEffect& effect = in.effect;
    const QPointF origin = offset - QPointF(pad, pad);
    const std::optional<BevelTexturePlacement> texture = placementFor(effect, in.pattern.get(), in.context, origin);
    // The angle is already in radians while the altitude is in degrees. The light's y is negated
    // below because image rows run downwards; angle 0 at altitude 30 gives about (0.87, 0, 0.5).
    const double a = effect.angle, e = effect.altitude * std::numbers::pi / 180;
    // The inputs hold references and a pointer rather than copies, so the lookups and the local
    // placement have to live until renderAmounts returns.
    const std::optional<QImage> amounts = BevelShader::instance().renderAmounts(BevelShaderInputs{
        .field = *field,
        .effect = effect,
        .glossTable = in.gloss,
        .light = {std::cos(a) * std::cos(e), -std::sin(a) * std::cos(e), std::sin(e)},
        .profileTable = in.profile,
        .strokeBand = in.band,
        .texture = texture ? &*texture : nullptr,
    });
    if (!amounts) return;
    // Channel 0 holds the highlight and channel 1 the shadow, which is drawn second and so lies on
    // top.
    paintAmountPass(canvas, *amounts, origin, 0, effect.highlightFill, effect.highlightOpacity, effect.highlightBlend,
                    effect.soften);
    paintAmountPass(canvas, *amounts, origin, 1, effect.shadowFill, effect.shadowOpacity, effect.shadowBlend,
                    effect.soften);
}

void paintLooked(Canvas& canvas, const BevelLookups& in, const QImage& silhouette, QPointF offset) {
    if (silhouette.isNull()) return;
    BevelFieldCache& fields = BevelFieldCache::instance();
    // The padded copy of the silhouette is made only when a field is due, as the right side of the
    // test is skipped otherwise.
    if (in.requestField && fields.postRequest(in.key, in.context.signature, padded(silhouette, in.pad))) {
        // Asked for on the UI thread: a computation that landed at once is painted at once.
        BevelLookups now = in;
        // The prepared lookups are const and shared by each run of the closure, so a copy is
        // refreshed; without this the field that just landed would go unseen.
        lookUp(now);
        paintFrom(canvas, now, silhouette, offset);
        return;
    }
    paintFrom(canvas, in, silhouette, offset);
}

}  // namespace

SilhouettePaint prepareBevelEmboss(const BevelEmbossEffect& effect, const BevelContext& context,
                                   const std::vector<LayerEffect>& effects) {
    // The negated comparison turns away a NaN size along with zero and negative ones.
    if (!(effect.size > 0)) return {};
    BevelShader& shader = BevelShader::instance();
    // The program loads at once or never: a failed one is not waited for.
    shader.ensureReady();
    if (!shader.isReady()) return {};
    auto in = std::make_shared<BevelLookups>();
    in->effect = effect;
    in->context = context;
    in->band = bevelStrokeBand(effects);
    // The pad has to be known before the key, which includes it, and it depends on the end of the
    // stroke band.
    in->pad = bevelFieldPad(effect, in->band.second);
    in->key = bevelFieldKey(context, in->pad);
    lookUp(*in);
    // The closure owns the lookups through the shared pointer, so it does not depend on the effect
    // and context references once this function has returned.
    return
        [in = std::shared_ptr<const BevelLookups>(std::move(in))](
            Canvas& canvas, const QImage& silhouette, QPointF offset) { paintLooked(canvas, *in, silhouette, offset); };
}

void paintBevelEmboss(Canvas& canvas, const BevelEmbossEffect& effect, const QImage& silhouette, QPointF offset,
                      const BevelContext& context, const std::vector<LayerEffect>& effects) {
    if (silhouette.isNull()) return;
    if (const SilhouettePaint paint = prepareBevelEmboss(effect, context, effects)) paint(canvas, silhouette, offset);
}

std::string bevelCacheTag(const BevelContext& context, const std::vector<LayerEffect>& scaledEffects) {
    const BevelFieldCache& fields = BevelFieldCache::instance();
    // The band comes from the whole effect list, as in prepareBevelEmboss; a different pad would
    // give a different key and report on the wrong field.
    const std::pair<double, double> band = bevelStrokeBand(scaledEffects);
    std::string tag = "|bv=" + hashText(context.signature) + (BevelShader::instance().isReady() ? "" : "!");
    for (const LayerEffect& each : scaledEffects) {
        const auto* bevel = each.get<BevelEmbossEffect>();
        if (!bevel) continue;
        const std::string key = bevelFieldKey(context, bevelFieldPad(*bevel, band.second));
        // '1' stands for a field of this signature, 's' for an older one that lookup falls back to
        // and '0' for none. A bevel with an older field and a loaded, linked pattern adds "st".
        tag += fields.isFresh(key, context.signature) ? '1' : fields.lookup(key, context.signature) ? 's' : '0';
        if (!bevel->texture || !bevel->texture->enabled) continue;
        tag += patternReady(*bevel->texture) ? 't' : 'u';
        if (!bevel->texture->linkWithLayer) tag += patternPlaceTag(context);
    }
    return tag;
}

}  // namespace vd
