// A label's text fitted into the box a layout gives it, so that a fixed column or tile never
// shows half a word: on one line at its own size when it fits there; else wrapped at word
// boundaries when the box holds more lines; else a pixel smaller at a time, down to a floor;
// cut with an ellipsis only when even that fails (the owner then carries the whole text in a
// tooltip).
#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace vd {

struct TextFit {
    // Lines the text may take when the box is tall enough for them.
    int maxLines = 1;
    // The smallest pixel size the text is set at before it is cut.
    int smallestPixelSize = 9;
};

struct FittedText {
    // The font to draw with: the given one, or a smaller size of it.
    QFont font;
    // The lines to show, top to bottom; when cut, the last one ends with an ellipsis.
    QStringList lines;
    bool cut = false;

    double lineHeight() const;
    // The widest line in `font`.
    double width() const;
};

// Lines of `text` in `font` (its pixel size) that fit `box`, as the file comment says.
FittedText fitText(const QString& text, const QFont& font, const QSizeF& box, const TextFit& fit = {});

// The largest pixel size, from `font`'s own down to the fit's floor, at which every one of
// `texts` fits `box`: a set of labels shown side by side keeps one size. The floor when none is
// found.
int commonFittedPixelSize(const QStringList& texts, const QFont& font, const QSizeF& box, const TextFit& fit);

// Draws the lines as one block at the top of `box` (with Qt::AlignTop) or centred vertically in
// it, each line aligned horizontally by `alignment` (left, right or centre).
void paintFittedText(QPainter& painter, const QRectF& box, const FittedText& fitted, Qt::Alignment alignment);

}  // namespace vd
