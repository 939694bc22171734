// The picker of ready-made camera moves in the inspector's "Templates" card: two columns of tiles,
// one per template that suits the Showcase's device, each a frame of its move and its name. A click
// replaces the Showcase's motion with the template; the tile's menu can add it after the end.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "framework/async/task.h"
#include "services/showcase/library/showcase_template.h"
#include "ui/widgets/fitted_text.h"
#include "ui/widgets/tessaryn_menu.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class ProviderContainer;

// What the grid shows, read from the Showcase and the stage.
struct ShowcaseTemplatesGridModel {
    std::string deviceId = "phone_island";
    bool showsMedia = false;
    bool hasCoverScreen = false;
    std::optional<std::string> templateId;
    bool atLongest = false;

    bool operator==(const ShowcaseTemplatesGridModel&) const = default;
};

// The templates offered for the model, in order.
std::vector<const ShowcaseTemplate*> showcaseTemplatesShown(const ShowcaseTemplatesGridModel& model);

class ShowcaseTemplateTile : public QWidget {
    Q_OBJECT
  public:
    ShowcaseTemplateTile(ProviderContainer& container, const ShowcaseTemplate& templ, bool selected,
                         std::function<void()> onTap, std::function<void(const QPointF& global)> onMenu,
                         QWidget* parent = nullptr);
    const ShowcaseTemplate& templ() const { return _template; }
    bool selected() const { return _selected; }
    bool hovered() const { return _hovered; }
    bool hasPreview() const { return !_preview.isNull(); }
    // The tile's width and the pixel size of its name, which the grid gives all its tiles.
    void setTileWidth(int width, int namePixelSize);
    const FittedText& shownName() const { return _name; }
    // The menu glyph's place.
    QRect menuRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    Task<void> loadPreview(ProviderContainer& container);
    QRectF nameBox() const;
    void fitName();

    ProviderContainer& _container;
    const ShowcaseTemplate& _template;
    bool _selected;
    std::function<void()> _onTap;
    std::function<void(const QPointF&)> _onMenu;
    TessarynPalette _palette;
    QImage _preview;
    FittedText _name;
    int _namePixelSize = 11;
    bool _nameTooltip = false;
    bool _hovered = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  public:
    ~ShowcaseTemplateTile() override { *_alive = false; }
};

class ShowcaseTemplatesGrid : public QWidget {
    Q_OBJECT
  public:
    explicit ShowcaseTemplatesGrid(ProviderContainer& container, QWidget* parent = nullptr);

    const ShowcaseTemplatesGridModel& model() const { return _model; }
    const std::vector<ShowcaseTemplateTile*>& tiles() const { return _tiles; }
    ShowcaseTemplateTile* tile(const std::string& id) const;
    // The template's menu at a global position, and its entries: "Replace" and "Add to end".
    void openMenu(const ShowcaseTemplate& templ, const QPointF& global);
    std::vector<TessarynMenuEntry> menuEntries(const ShowcaseTemplate& templ);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuild();
    void relayout();

    ProviderContainer& _container;
    ShowcaseTemplatesGridModel _model;
    bool _haveModel = false;
    std::vector<ShowcaseTemplateTile*> _tiles;
};

}  // namespace vd
