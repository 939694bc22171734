/*
 * Stacks a drop area over an optional file name line and paints everything inside that area by
 * hand, from the empty invitation to the preview, badge and chips. State reaches the painting from
 * four places: the hover callback of the drop area, the event filter on the face, the palette
 * watcher and the preview load. Each of them stores its value in the well and asks the face for an
 * update, so paintFace works from members alone. The chip rectangles come from that same state and
 * serve painting, tooltips and clicks alike, which keeps what is drawn and what can be hit in
 * step.
 */
#include "ui/showcase/screen_source/showcase_media_well.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/showcase/screen_source/showcase_clip_length.h"
#include "ui/showcase/screen_source/showcase_dashed_outline.h"
#include "ui/showcase/screen_source/showcase_media_files.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"
#include "ui/showcase/screen_source/showcase_source_glyphs.h"
#include "ui/widgets/fitted_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace vd {

namespace {
// The alpha already in argb is replaced, not multiplied: an opaque accent with 0.14 comes out 14%
// opaque, and so would a half transparent one.
QColor withAlpha(uint32_t argb, double alpha) {
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(alpha);
    return c;
}
}  // namespace

// A bare surface that holds no state of its own. It hands its painter to the well, whose private
// paintFace it reaches as a friend, and the well sees its events through a filter, so drawing and
// hit testing live in one class.
class ShowcaseMediaWellFace : public QWidget {
  public:
    explicit ShowcaseMediaWellFace(ShowcaseMediaWell* well) : QWidget(nullptr), _well(well) {
        setObjectName(QStringLiteral("showcase-media-well-face"));
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        _well->paintFace(painter);
    }

  private:
    ShowcaseMediaWell* _well;
};

ShowcaseMediaWell::ShowcaseMediaWell(ProviderContainer& providers, ShowcaseMediaWellOptions options, QWidget* parent)
    : QWidget(parent), _providers(providers), _options(std::move(options)) {
    // The order below matters: the drop area is given pointers into _options, so the options must
    // already sit in the member and stay there, and the callbacks registered further down use
    // _face and _name.
    setObjectName(QStringLiteral("showcase-screen-file"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The well is a child of this widget, so the options it reads outlive it.
    _drop = ShowcaseFileDropWell::forOneFile(_options.extensions, &_options.onFile, &_options.onRefused, this);
    _face = new ShowcaseMediaWellFace(this);
    // Enter, leave, tooltip and release events go to the face, not to this widget; without the
    // filter neither the chips nor a click to choose would work.
    _face->installEventFilter(this);
    _drop->setContent(_face);
    // A drag changes more than the colours: removeChip and replaceChip return empty boxes while
    // _dragging is set, so the chips vanish until it ends.
    _drop->setOnHoverChanged([this](bool dragging) {
        _dragging = dragging;
        _face->update();
    });
    column->addWidget(_drop);
    // The face keeps the well's aspect; sized for the inspector's width until the first resize.
    _drop->setFixedHeight(static_cast<int>(std::lround(280 / std::max(0.1, _options.aspectRatio))));
    if (_options.path) {
        // A long file name must not widen the card past the column: it is fitted, whole in its
        // tooltip when cut.
        QFont font = this->font();
        // The pixel size set here is the starting size of the label; the fitting may go down to
        // 10.
        font.setPixelSize(11);
        const QString name = QString::fromStdString(showcaseFileNameOf(*_options.path));
        _name = new FittedLabel(
            providers,
            QStringLiteral("%1  %2").arg(
                _options.kind == ShowcaseMediaKind::video ? QStringLiteral("▶") : QStringLiteral("▣"), name),
            font, TextFit{.maxLines = 1, .smallestPixelSize = 10}, Qt::AlignLeft, this);
        column->addWidget(_name);
    }
    watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        if (_name) _name->setColor(QColor::fromRgba(palette.textMuted));
        _face->update();
    });
    // Comes last because both kinds of load end by updating _face.
    loadPreview();
}

// Both kinds finish later and leave their result in _preview; until then paintFace shows the glyph
// of the kind. The picture load is bound to this object as its owner, while the video load has to
// watch _alive itself.
void ShowcaseMediaWell::loadPreview() {
    if (!_options.path) return;
    if (_options.kind == ShowcaseMediaKind::picture) {
        // The decode width is fixed, not taken from the widget, so resizing the well needs no
        // second decode; paintFace scales the result. A picture 400 pixels wide stays at 400,
        // since the reader does not scale up.
        showcaseReadPictureLater(this, *_options.path, 640, [this](QImage preview) {
            _preview = std::move(preview);
            _face->update();
        });
        return;
    }
    ShowcaseVideoPosterLoad load = _providers.read(showcaseVideoPosterLoadProvider);
    // A weak copy, so that the waiting load does not itself keep the flag alive. The flag goes
    // with the well, which is how the load learns that the well is gone.
    std::weak_ptr<bool> alive = _alive;
    // The lambda captures nothing on purpose. Coroutine parameters are stored in the coroutine's
    // frame and last across the co_await, whereas captures would belong to the temporary lambda,
    // which is destroyed at the end of this statement.
    [](ShowcaseMediaWell* self, std::weak_ptr<bool> alive, ShowcaseVideoPosterLoad load,
       std::string path) -> Task<void> {
        Task<ShowcaseVideoPoster> loading = load(path);
        ShowcaseVideoPoster poster = co_await loading;
        // Must come before any use of self, which dangles once the well has been destroyed during
        // the load.
        if (alive.expired()) co_return;
        // Image and length are independent: a poster without an image leaves the glyph in place,
        // yet its length can still appear in the badge.
        if (poster.image) self->_preview = *poster.image;
        self->_durationMs = poster.durationMs;
        self->_face->update();
    }(this, alive, load, *_options.path);
}

void ShowcaseMediaWell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The height follows from the width alone, so the resize that this call may cause yields the
    // same number again and settles. At a width of 320 and a ratio of 1.6 the area is 200 high;
    // the floor of 0.1 keeps a zero or negative ratio from dividing by zero or giving a negative
    // height.
    _drop->setFixedHeight(static_cast<int>(std::lround(width() / std::max(0.1, _options.aspectRatio))));
}

// An empty box means the chip is not shown, and an empty QRectF contains no point, so callers can
// test it without asking about the state first. On a face 280 wide the box spans 248 to 274, 6
// from the top and right edges.
QRectF ShowcaseMediaWell::removeChip() const {
    if (!_options.path || !_hovering || _dragging) return {};
    return QRectF(_face->width() - 6 - 26, 6, 26, 26);
}

// Sits left of the remove chip with a gap of 4: on a face 280 wide it spans 218 to 244. Its
// conditions match those of removeChip, so the two appear and disappear together.
QRectF ShowcaseMediaWell::replaceChip() const {
    if (!_options.path || !_hovering || _dragging) return {};
    return QRectF(_face->width() - 6 - 26 - 4 - 26, 6, 26, 26);
}

// Returning true ends the handling of an event here; hover changes only set state and go on to the
// base class.
bool ShowcaseMediaWell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _face) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Enter:
            _hovering = true;
            _face->update();
            break;
        case QEvent::Leave:
            _hovering = false;
            _face->update();
            break;
        // The chips are painted, not widgets, so the tip is picked by position, in face
        // coordinates. Away from both chips the tip is empty and one still showing is hidden.
        case QEvent::ToolTip: {
            const QPoint at = static_cast<QHelpEvent*>(event)->pos();
            const QString tip = replaceChip().contains(at)  ? localized(QStringLiteral("Replace"))
                                : removeChip().contains(at) ? localized(QStringLiteral("Remove"))
                                                            : QString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos() + QPoint(0, 20), tip, _face);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            const QPointF at = mouse->position();
            // Remove is tested first because the other branch takes the whole face. A click on the
            // chip without an onRemove does nothing; it does not fall through to choosing. With no
            // file the box is empty, so each left click chooses.
            if (removeChip().contains(at)) {
                if (_options.onRemove) _options.onRemove();
            } else if (_options.onChoose) {
                _options.onChoose();  // the Replace chip and the rest of the face both choose
            }
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Paints from back to front inside a rounded clip: background, preview or invitation, badge, drag
// veil, chips. The dashed outline follows once the clip is off.
void ShowcaseMediaWell::paintFace(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = _face->rect();
    QPainterPath clip;
    clip.addRoundedRect(box, 10, 10);
    painter.setClipPath(clip);
    const QColor accent = QColor::fromRgba(_palette.accent);
    const bool hasFile = _options.path.has_value();
    // Hovering lights up only an empty well; a filled one answers the pointer with its chips
    // instead.
    const bool highlighted = _dragging || (_hovering && !hasFile);
    const ShowcaseSourceGlyph kindGlyph =
        _options.kind == ShowcaseMediaKind::video ? ShowcaseSourceGlyph::video : ShowcaseSourceGlyph::picture;
    QFont font = painter.font();

    if (!hasFile) {
        painter.fillRect(box, _dragging ? withAlpha(_palette.accent, 0.10)
                                        : QColor::fromRgba(TessarynDesignTokens::inputBackgroundOf(_palette)));
        // Circle, gap, title, gap and hint add up to 78, centred as one block. On a face 175 high
        // the top is 87.5 - 39 = 48.5, the title starts at 92.5 and the hint ends at 126.5. The
        // rectangles below repeat these numbers, so change them together.
        const double blockHeight = 36 + 8 + 17 + 2 + 15;
        const double top = box.center().y() - blockHeight / 2;
        const QRectF circle(box.center().x() - 18, top, 36, 36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(_palette.accent, 0.14));
        painter.drawEllipse(circle);
        paintShowcaseSourceGlyph(painter, circle, kindGlyph, 18, accent);
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(_palette.textPrimary));
        const QString title = _dragging ? localized(QStringLiteral("Drop it here"))
                              : _options.kind == ShowcaseMediaKind::video
                                  ? localized(QStringLiteral("Drop a screen recording"))
                                  : localized(QStringLiteral("Drop a picture"));
        painter.drawText(QRectF(box.left() + 12, circle.bottom() + 8, box.width() - 24, 17), Qt::AlignCenter, title);
        font.setPixelSize(11);
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(_palette.textMuted));
        const QString hint = _options.clickHint ? *_options.clickHint
                             : _options.kind == ShowcaseMediaKind::video
                                 ? localized(QStringLiteral("or click to choose - MP4, MOV"))
                                 : localized(QStringLiteral("or click to choose a file"));
        painter.drawText(QRectF(box.left() + 12, circle.bottom() + 8 + 17 + 2, box.width() - 24, 15), Qt::AlignCenter,
                         hint);
    } else {
        // Stays visible as bars wherever the preview's proportions differ from those of the face.
        painter.fillRect(box, QColor::fromRgba(_palette.backgroundDeep));
        if (_preview.isNull()) {
            painter.fillRect(box, QColor::fromRgba(TessarynDesignTokens::inputBackgroundOf(_palette)));
            paintShowcaseSourceGlyph(painter, box, kindGlyph, 28, QColor::fromRgba(_palette.textFaint));
        } else {
            // The whole preview is shown, never cropped: 640 x 360 on a face of 280 x 175 becomes
            // 280 x 157.5, leaving bars of 8.75 above and below.
            const QSizeF fitted = QSizeF(_preview.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, _preview);
        }
        if (_options.kind == ShowcaseMediaKind::video) {
            font.setPixelSize(11);
            font.setWeight(QFont::DemiBold);
            const QString length = _durationMs ? QString::fromStdString(showcaseClipLength(*_durationMs)) : QString();
            // Measured with the same font the text is drawn in, plus 4 for the gap after the
            // glyph. A text 30 wide gives a badge of 6 + 10 + 34 + 6 = 56; with no length known it
            // shrinks to 22, just the play glyph.
            const double textWidth = length.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(length) + 4;
            const QRectF badge(box.left() + 6, box.bottom() - 6 - 20, 6 + 10 + textWidth + 6, 20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, static_cast<int>(0.62 * 255)));
            painter.drawRoundedRect(badge, 6, 6);
            paintShowcaseSourceGlyph(painter, QRectF(badge.left() + 6, badge.top(), 10, 20), ShowcaseSourceGlyph::play,
                                     10, Qt::white);
            if (!length.isEmpty()) {
                painter.setFont(font);
                painter.setPen(Qt::white);
                painter.drawText(QRectF(badge.left() + 6 + 10 + 4, badge.top(), textWidth, 20),
                                 Qt::AlignVCenter | Qt::AlignLeft, length);
            }
        }
        if (_dragging) {
            // Translucent, so the file about to be replaced still shows through behind the text.
            painter.fillRect(box, withAlpha(_palette.surface, 0.78));
            font.setPixelSize(13);
            font.setWeight(QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(QColor::fromRgba(_palette.textPrimary));
            painter.drawText(box, Qt::AlignCenter, localized(QStringLiteral("Drop to replace")));
        }
        for (const auto& [chip, glyph] : {std::pair{replaceChip(), ShowcaseSourceGlyph::picture},
                                          std::pair{removeChip(), ShowcaseSourceGlyph::cross}}) {
            // Both boxes are empty unless the pointer is over the face and no drag is on.
            if (chip.isEmpty()) continue;
            painter.setBrush(withAlpha(_palette.surface, 0.88));
            painter.setPen(QPen(QColor::fromRgba(_palette.border), 1));
            painter.drawRoundedRect(chip, 6, 6);
            paintShowcaseSourceGlyph(painter, chip, glyph, 13, QColor::fromRgba(_palette.textPrimary));
        }
    }
    // The outline runs along the edge of the clip, which would cut off whatever part of the stroke
    // lies outside. A filled well gets it only during a drag, so the plain border colour is left
    // to an empty well at rest.
    painter.setClipping(false);
    if (!hasFile || _dragging)
        paintShowcaseDashedOutline(painter, box, highlighted ? accent : QColor::fromRgba(_palette.borderStrong), 10,
                                   highlighted ? 1.6 : 1.2);
}

}  // namespace vd
