/*
 * Shows the user's own app icon as a small tile beside an optional name field and a caption, all
 * inside a drop well for one file. The box widget is passive: its events pass through the well's
 * event filter, which tracks hovering and turns clicks into the choose or remove callback, and its
 * painting is handed back to the well. The path is fixed at construction and decides between the
 * empty look with glyph and dashed outline and the picture look with a remove dot. Pointer, file
 * drag, palette and loaded picture each update one field and repaint the box.
 */
#include "ui/showcase/screen_source/showcase_icon_well.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/showcase/screen_source/showcase_dashed_outline.h"
#include "ui/showcase/screen_source/showcase_icon_face.h"
#include "ui/showcase/screen_source/showcase_media_files.h"
#include "ui/showcase/screen_source/showcase_source_glyphs.h"
#include "ui/widgets/fitted_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace vd {

// Keeps no state of its own; the well paints it and handles its mouse events.
class ShowcaseIconWellBox : public QWidget {
  public:
    explicit ShowcaseIconWellBox(ShowcaseIconWell* well) : QWidget(nullptr), _well(well) {
        setObjectName(QStringLiteral("showcase-icon-well-box"));
        setFixedSize(70, 70);  // room for the remove dot standing 6 beyond the face
        setCursor(Qt::PointingHandCursor);
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        _well->paintBox(painter);
    }

  private:
    ShowcaseIconWell* _well;
};

ShowcaseIconWell::ShowcaseIconWell(ProviderContainer& providers, ShowcaseIconWellOptions options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    setObjectName(QStringLiteral("showcase-screen-own-icon"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The well is a child of this widget, so the options it reads outlive it.
    _drop = ShowcaseFileDropWell::forOneFile(_options.extensions, &_options.onFile, &_options.onRefused, this);
    outer->addWidget(_drop);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    _box = new ShowcaseIconWellBox(this);
    _box->installEventFilter(this);
    layout->addWidget(_box, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    // The 6 on top equals the face's offset inside the box, so the text column starts level with
    // the face.
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(4);
    if (_options.nameField) column->addWidget(_options.nameField);
    const QString captionText = _options.path ? QString::fromStdString(showcaseFileNameOf(*_options.path))
                                              : localized(QStringLiteral("Drop your app icon, or click to choose"));
    // Under the name field the box leaves room for two lines: the hint takes both rather than
    // losing its end; a file name that still does not fit is cut, whole in the tooltip.
    QFont font = this->font();
    font.setPixelSize(11);
    _caption = new FittedLabel(providers, captionText, font, TextFit{.maxLines = 2, .smallestPixelSize = 10},
                               Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(_caption);
    column->addStretch(1);
    layout->addLayout(column, 1);
    _drop->setContent(row);
    _drop->setMinimumHeight(70);
    setMinimumHeight(70);
    _drop->setOnHoverChanged([this](bool dragging) {
        _dragging = dragging;
        _box->update();
    });
    // 64 is the width of faceRect. Without a path nothing is loaded and _picture stays null.
    if (_options.path) showcaseLoadIconFacePicture(this, *_options.path, 64, [this](QImage picture) {
        _picture = std::move(picture);
        _box->update();
    });
    // Registered after _caption and _box exist, since the callback uses both.
    watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        _caption->setColor(QColor::fromRgba(palette.textMuted));
        _box->update();
    });
}

// Empty unless an icon is set and the pointer is over the box. An empty rectangle contains no
// point, so painting, tooltip and click all rely on this one test.
QRectF ShowcaseIconWell::removeDotRect() const {
    if (!_options.path || !_hovering) return {};
    return QRectF(70 - 18, 0, 18, 18);
}

bool ShowcaseIconWell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _box) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Enter:
            _hovering = true;
            _box->update();
            break;
        case QEvent::Leave:
            _hovering = false;
            _box->update();
            break;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            if (removeDotRect().contains(help->pos()))
                QToolTip::showText(help->globalPos() + QPoint(0, 20), localized(QStringLiteral("Remove your icon")),
                                   _box);
            else
                QToolTip::hideText();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            // The dot is tested first because it overlaps the face: (58, 12) lies in both and must
            // remove, not choose. While the dot is hidden, the same point chooses.
            if (removeDotRect().contains(mouse->position())) {
                if (_options.onRemove) _options.onRemove();
            } else if (faceRect().contains(mouse->position()) && _options.onChoose) {
                _options.onChoose();
            }
            // A left release is consumed even where it hits neither area, such as at (67, 40),
            // right of the face and below the dot.
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Paints from back to front: face, glyph, outline, and the dot last, since it covers a corner of
// the face.
void ShowcaseIconWell::paintBox(QPainter& painter) {
    const QRectF face = faceRect();
    const QColor accent = QColor::fromRgba(_palette.accent);
    const bool lit = _dragging || _hovering;
    paintShowcaseIconFace(painter, face, _options.path.has_value(), _picture, _palette);
    if (!_options.path)
        paintShowcaseSourceGlyph(painter, face, ShowcaseSourceGlyph::appIcon, 20,
                                 lit ? accent : QColor::fromRgba(_palette.textMuted));
    // With an icon set, the outline appears only while a file is held over the well; it is then
    // thicker and in the accent colour.
    if (!_options.path || _dragging)
        paintShowcaseDashedOutline(painter, face, lit ? accent : QColor::fromRgba(_palette.borderStrong),
                                   showcaseIconFaceRadius(64), _dragging ? 1.6 : 1.2);
    const QRectF dot = removeDotRect();
    if (!dot.isEmpty()) paintShowcaseRemoveDot(painter, dot, _palette);
}

}  // namespace vd
