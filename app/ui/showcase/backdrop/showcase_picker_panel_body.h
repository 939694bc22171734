// The body shared by the backdrop and wallpaper panels: the studio's picker body configured for
// one of them, with what happens on each pick. Every pick is one labelled Showcase edit through
// the edit scope the panel placed on this body; a stock photo is downloaded first, one at a time.
// The body also keeps its search query across runs of the application.
#pragma once

#include "core/fill/fill_style.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "ui/showcase/backdrop/showcase_stock_search.h"
#include "ui/studio/appicon_picker_panel_body.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace vd {

class ProviderContainer;

struct ShowcasePickerPanelOptions {
    QString panelId;
    QString title;
    std::string label;     // the undo step of every pick
    std::string queryKey;  // preference key of the last query
    const ShowcaseStockSearchProvider* search = nullptr;
    // The fill the picker marks; none marks nothing.
    std::function<std::optional<FillStyle>(const ShowcaseTimeline*, int64_t playheadMs)> current;
    std::function<ShowcaseTimeline(const ShowcaseTimeline&, const FillStyle&, int64_t playheadMs)> withFill;
    std::function<ShowcaseTimeline(const ShowcaseTimeline&, const std::string& path)> withImage;
    bool offersFiles = false;  // a row for choosing a picture file
    std::function<QString(const ShowcaseTimeline*)> note;
};

class ShowcasePickerPanelBody : public QWidget {
    Q_OBJECT
  public:
    ShowcasePickerPanelBody(ProviderContainer& container, ShowcasePickerPanelOptions options,
                            std::function<void()> close, QWidget* parent = nullptr);
    ~ShowcasePickerPanelBody() override;

    AppIconPickerPanelBody* picker() const { return _picker; }
    bool busy() const { return _busy; }
    const std::optional<FillStyle>& current() const { return _current; }
    const QString& note() const { return _note; }

    // The picks; a picture picked (a file or a stock photo) closes the panel.
    void pickFill(const FillStyle& fill);
    void pickImage(const std::string& path);
    Task<void> pickStock(ShowcaseStockPhoto photo);

  private:
    void refresh();
    void rebuildPicker();
    void seedQuery();
    void setBusy(bool busy);

    ProviderContainer& _container;
    ShowcasePickerPanelOptions _options;
    std::function<void()> _close;
    QPointer<AppIconPickerPanelBody> _picker;
    std::optional<FillStyle> _current;
    QString _note;
    bool _built = false;
    bool _rebuildQueued = false;
    bool _busy = false;
    std::string _lastQuery;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vd
