// Stamps a document's watermark over a finished picture: one stamp at an anchor or a free
// point, or a rotated pattern of stamps over the whole canvas, all at the settings' opacity.
#pragma once

#include "engine/watermark/watermark_settings.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace vd {

class Canvas;

// Where one stamp goes and how big it is, in canvas units; none when nothing is painted.
struct WatermarkStampLayout {
    double height = 0;       // h: font size and logo height
    double width = 0;        // sw: logo, gap and text
    double stampHeight = 0;  // sh
    double logoWidth = 0;
    double textWidth = 0;
    double textHeight = 0;
    double gap = 0;
};

class WatermarkRenderer {
  public:
    // At most this many stamps are drawn in tiled mode; a tiny stamp on a large canvas would
    // otherwise mean millions of draws.
    static constexpr int kMaxTiledStamps = 16384;

    // Paints the stamp onto canvas, whose drawing area is size; logo is the decoded logo.
    static void paint(Canvas& canvas, QSizeF size, const WatermarkSettings& settings, const QImage* logo = nullptr);

    // The measured stamp, none when there is nothing to paint.
    static std::optional<WatermarkStampLayout> measure(QSizeF size, const WatermarkSettings& settings,
                                                       const QImage* logo);
    // The stamp's rectangle in anchor and free modes.
    static QRectF stampRect(QSizeF size, const WatermarkSettings& settings, const WatermarkStampLayout& stamp);
};

}  // namespace vd
