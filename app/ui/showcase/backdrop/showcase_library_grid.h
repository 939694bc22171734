// The compact chooser of fills and photos of the Showcase screen: the backdrop "Library" of the
// inspector and the wallpaper picker of the screen source card. Small square tiles (the caller's
// lead items, a strip of background presets, the curated photos) in at most three rows, the
// current choice always kept in view, and a more tile that opens the caller's full panel.
// (The inspector's "Advanced" heading, which shares this look, is the inspector's own.)
#pragma once

#include "core/constants/studio_background_presets.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/async/task.h"
#include "core/fill/fill_style.h"
#include "core/fill/gradient_fill.h"
#include "ui/showcase/backdrop/showcase_stock_photo.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class ProviderContainer;

inline constexpr int kShowcaseLibraryTile = 30;
inline constexpr int kShowcaseLibraryGap = 6;

// The first preset of each strip id ("Sunset" … "Snow"), in the strip's order; missing ids skipped.
std::vector<StudioBackgroundPreset> showcaseStripPresets();
// How many items show with the more tile after them, in at most three rows of `perRow`.
int showcaseLibraryShownCount(int total, int perRow);
// Tiles of 30 with gaps of 6 across `width`, within 1 … 1024.
int showcaseLibraryPerRow(double width);
// The indices of the items shown: the first `shown`, the first selected item taking the last place
// when it lies beyond them.
std::vector<size_t> showcaseLibraryTaken(const std::vector<bool>& selected, int shown);

struct ShowcaseLibraryLead {
    QString key;
    QString label;
    GradientFill preview;
    bool selected = false;
    std::function<void()> onTap;
};

struct ShowcaseLibraryGridInputs {
    QString title;
    QString keyPrefix;
    std::optional<FillStyle> currentFill;
    std::optional<std::string> currentImage;
    std::function<void(const FillStyle&)> onFill;
    std::function<void(const std::string& path)> onImage;
    std::function<void()> onMore;
    std::vector<ShowcaseLibraryLead> leads;
};

class ShowcaseLibraryGrid : public QWidget {
    Q_OBJECT
  public:
    ShowcaseLibraryGrid(ProviderContainer& container, ShowcaseLibraryGridInputs inputs, QWidget* parent = nullptr);

    static QString moreKey(const QString& keyPrefix) { return keyPrefix + QStringLiteral("-more"); }

    // Rebuilds the tiles for new inputs.
    void setInputs(ShowcaseLibraryGridInputs inputs);
    const ShowcaseLibraryGridInputs& inputs() const { return _inputs; }

    // The tiles in view, in order (the more tile last).
    std::vector<QWidget*> shownTiles() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Item {
        bool selected = false;
        QWidget* tile = nullptr;
    };
    void rebuild();
    void relayout();
    std::vector<size_t> takenFor(int width) const;

    ProviderContainer& _container;
    ShowcaseLibraryGridInputs _inputs;
    std::optional<std::vector<ShowcaseStockPhoto>> _photos;
    QWidget* _caption = nullptr;
    QWidget* _more = nullptr;
    std::vector<Item> _items;
    int _laidOutWidth = -1;
};

// One curated photo: its thumbnail, a veil while it downloads, and its author in a tooltip. A
// click downloads it once (further clicks wait) and hands the path on while the tile lives.
class ShowcaseCuratedBackdropTile : public QWidget {
    Q_OBJECT
  public:
    ShowcaseCuratedBackdropTile(ProviderContainer& container, ShowcaseStockPhoto photo, bool selected,
                                std::function<void(const std::string& path)> onPicked, int width = kShowcaseLibraryTile,
                                int height = kShowcaseLibraryTile, QWidget* parent = nullptr);

    const ShowcaseStockPhoto& photo() const { return _photo; }
    bool selected() const { return _selected; }
    bool busy() const { return _busy; }
    bool hasThumbnail() const { return !_thumbnail.isNull(); }
    QString tooltipText() const { return showcaseStockPhotoTooltip(_photo); }
    // What a click does.
    Task<void> pick();
    // A click runs this instead of downloading (the panels' search results download through the panel).
    void setClickHandler(std::function<void()> onClick) { _onClick = std::move(onClick); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Task<void> loadThumbnail();

    ProviderContainer& _container;
    ShowcaseStockPhoto _photo;
    bool _selected;
    std::function<void(const std::string&)> _onPicked;
    std::function<void()> _onClick;
    TessarynPalette _palette;
    QImage _thumbnail;
    bool _busy = false;
    double _spin = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  public:
    ~ShowcaseCuratedBackdropTile() override { *_alive = false; }
};

}  // namespace vd
