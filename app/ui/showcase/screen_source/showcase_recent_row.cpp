/*
 * Filters the given paths down to files that exist, then lays out one clickable thumbnail for each
 * in a horizontally scrolling strip. Each thumbnail loads its own image, pictures through the
 * shared picture reader and videos through the poster loader, and shows a glyph until it lands. A
 * click goes from the thumbnail straight to the onPick it was given; the row itself keeps no
 * selection.
 */
#include "ui/showcase/screen_source/showcase_recent_row.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/shell/bookmark_store.h"
#include "ui/showcase/screen_source/showcase_media_files.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"
#include "ui/showcase/screen_source/showcase_source_glyphs.h"
#include "ui/widgets/tessaryn_horizontal_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include "ui/widgets/tessaryn_tooltip.h"

namespace vd {

namespace {

// One file of the strip. It lives only in this source file and is found from outside by the object
// name that itemKey builds from its path.
class RecentThumb : public QWidget {
  public:
    RecentThumb(ProviderContainer& providers, std::string path, bool video, QSizeF box, double radius,
                std::function<void(const std::string&)> onPick)
        : _path(std::move(path)), _video(video), _radius(radius), _onPick(std::move(onPick)) {
        setObjectName(ShowcaseRecentRow::itemKey(_path));
        setFixedSize(box.toSize());
        setCursor(Qt::PointingHandCursor);
        new TessarynTooltip(this, providers, QString::fromStdString(showcaseFileNameOf(_path)), std::nullopt,
                            TooltipPlacement::bottom);
        watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            _palette = palette;
            update();
        });
        if (!_video) {
            // Three times the box width, so that the image stays sharp on dense displays and when
            // cropped: 192 pixels for the 64 wide box, 120 for the square one.
            showcaseReadPictureLater(this, _path, static_cast<int>(box.width() * 3), [this](QImage picture) {
                _picture = std::move(picture);
                update();
            });
            return;
        }
        ShowcaseVideoPosterLoad load = providers.read(showcaseVideoPosterLoadProvider);
        std::weak_ptr<bool> alive = _alive;
        // Path, loader and flag are passed as parameters because the coroutine's frame keeps
        // those, while captures would go with the temporary lambda.
        [](RecentThumb* self, std::weak_ptr<bool> alive, ShowcaseVideoPosterLoad load, std::string path) -> Task<void> {
            Task<ShowcaseVideoPoster> loading = load(path);
            ShowcaseVideoPoster poster = co_await loading;
            // The flag is tested before self is touched, as the thumbnail may have been destroyed
            // during the load. A video without a poster keeps its glyph.
            if (alive.expired() || !poster.image) co_return;
            self->_picture = *poster.image;
            self->update();
        }(this, alive, load, _path);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Half a pixel in on each side, so the border one pixel wide falls on whole pixels and
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath clip;
        clip.addRoundedRect(box, _radius, _radius);
        painter.fillPath(clip, QColor::fromRgba(TessarynDesignTokens::inputBackgroundOf(_palette)));
        painter.save();
        painter.setClipPath(clip);
        if (_picture.isNull()) {
            paintShowcaseSourceGlyph(painter, box, _video ? ShowcaseSourceGlyph::video : ShowcaseSourceGlyph::picture,
                                     14, QColor::fromRgba(_palette.textMuted));
        } else {
            // Fills the box and crops the overflow, centred: 640 x 360 in the inset box of 63 x 39
            // becomes about 69.3 x 39, losing some 3 pixels left and right to the clip.
            const QSizeF covered = QSizeF(_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(box.center() - QPointF(covered.width() / 2, covered.height() / 2), covered),
                              _picture);
        }
        // Drops the clip before the border is drawn; the clip would cut away the outer half of the
        // stroke.
        painter.restore();
        painter.setPen(QPen(QColor::fromRgba(_palette.border), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(clip);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must still be inside the thumbnail, so dragging off it before letting go
        // cancels the pick.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onPick) {
            // Picked again by the user, from the list of files the user picked before.
            BookmarkStore::mint(_path);
            _onPick(_path);
        }
    }

  private:
    std::string _path;
    bool _video;
    double _radius;
    std::function<void(const std::string&)> _onPick;
    TessarynPalette _palette;
    QImage _picture;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace

ShowcaseRecentRow::ShowcaseRecentRow(ProviderContainer& providers, ShowcaseRecentRowOptions options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    // Checked once, at construction, and the order is kept. A file deleted later stays in the row
    // until the row is built anew.
    for (const std::string& path : _options.paths)
        if (showcaseIsRegularFile(path)) _kept.push_back(path);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // With nothing to offer, the row takes no height and has no heading.
    if (_kept.empty()) {
        setFixedHeight(0);
        return;
    }
    auto* heading = new QLabel(localized(QStringLiteral("Recent")), this);
    QFont font = heading->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    // Tied to the heading, the only widget the callback touches.
    watchProvider(*heading, providers, tessarynPaletteProvider, [heading](const TessarynPalette& palette) {
        heading->setStyleSheet(QStringLiteral("color: %1").arg(QColor::fromRgba(palette.textSecondary).name()));
    });
    column->addWidget(heading);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const std::string& path : _kept) {
        // Without an isVideo function each path counts as a picture.
        const bool video = _options.isVideo && _options.isVideo(path);
        row->addWidget(new RecentThumb(providers, path, video, boxSize(), boxRadius(), _options.onPick));
    }
    // Takes up the spare width, so a few thumbnails stay together at the left.
    row->addStretch(1);
    auto* scroll = new TessarynHorizontalScroll(providers, strip, this, 24, 0.8);
    scroll->setFixedHeight(40);
    column->addWidget(scroll);
}

}  // namespace vd
