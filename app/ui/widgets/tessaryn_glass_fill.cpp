/*
 * Paints a frosted panel in one clipped pass: the blurred backdrop first, the palette tint over
 * it, then the optional sheen, so the tint mutes the blur and the sheen stays on top.
 */
#include "ui/widgets/tessaryn_glass_fill.h"

#include "core/theme/tessaryn_light_fx.h"
#include "ui/widgets/box_painting.h"

#include <QPainter>

namespace vd {

uint32_t TessarynGlassFill::fillOf(const TessarynPalette& palette) {
    return palette.isDark() ? withOpacity(palette.surface, 0.82) : withOpacity(palette.backgroundDeep, 0.88);
}

TessarynGlassFill::TessarynGlassFill(double radius, double blurSigma, bool sheen, QWidget* parent)
    : QWidget(parent), _radius(radius), _sigma(blurSigma), _sheen(sheen) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void TessarynGlassFill::setPalette(const TessarynPalette& palette) {
    _palette = palette;
    update();
}

void TessarynGlassFill::paintEvent(QPaintEvent*) {
    // While a backdrop is being grabbed the fill paints nothing, so it does not end up in the
    // picture it is about to blur.
    if (BackdropBlur::isGrabbing()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    painter.setClipPath(roundedBox(box, _radius));
    _backdrop.paint(painter, *this, rect(), _sigma, hashValue(_palette));
    painter.fillRect(box, argbColor(fillOf(_palette)));
    if (_sheen) {
        // A local value, so fading its gradient colours lasts for this paint alone.
        BoxDecoration sheen = TessarynLightFx::topSheenOf(_palette, _radius);
        if (sheen.gradient)
            for (uint32_t& color : sheen.gradient->colors) color = withOpacity(color, 0.3);
        paintBoxDecoration(painter, box, sheen);
    }
}

}  // namespace vd
