// The content of the Showcase's backdrop and wallpaper panels: a "Theme" tab of ready-made
// fills, a "Photos" tab of stock photos by topic, and a footer for a picture file of the user's
// own and a note. It edits nothing itself: every choice goes to the hosting panel's callbacks.
// It closes its panel when the AppIcon studio stops being the context it was opened for.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "core/fill/fill_style.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QStackedWidget;

namespace vd {

class FillSwatch;
class PreferenceStore;
class ProviderContainer;
class SegmentTabs;

enum class AppIconPickerTab { theme, photos };

struct AppIconPickerPanelInputs {
    std::optional<FillStyle> current{};  // the fill in use; none while a picture is in use
    std::function<void(const FillStyle&)> onFill;
    // Without it the footer has no file button (the wallpaper panel gives none).
    std::function<void(const std::string& path)> onImage;
    QString note;
    // Replaces the stock search's results with those of a query.
    std::function<void(const std::string& query)> submitSearch;
    // The stock browser bound to the host's search holder, which hands a picked photo to the
    // host; none leaves the Photos tab with its topics only.
    std::function<QWidget*(QWidget* parent)> makeStockBrowser;
    std::function<void()> onClose;
    // Where the import folder is remembered; none: the file panel starts anywhere.
    PreferenceStore* preferences = nullptr;
    int wrapWidth = 276;  // where swatch rows wrap: the panel's content width
};

class AppIconPickerPanelBody : public QWidget {
    Q_OBJECT
  public:
    AppIconPickerPanelBody(ProviderContainer& container, AppIconPickerPanelInputs inputs, QWidget* parent = nullptr);

    AppIconPickerTab tab() const { return _tab; }
    void setTab(AppIconPickerTab tab);
    // The last topic chosen in the Photos tab (its index among the backdrop topics).
    std::optional<size_t> topic() const { return _topic; }
    void chooseTopic(size_t index);
    // While true a progress cover hides the Photos tab (the host downloads a picked photo).
    void setBusy(bool busy);
    bool isBusy() const { return _busy; }
    // Picks a picture file: remembers its folder, then hands it on if the panel is still shown.
    void pickImageFile();

    // For tests and accessibility.
    const std::vector<FillSwatch*>& swatches() const { return _swatches; }
    QWidget* fileButton() const { return _fileButton; }
    std::vector<QWidget*> topicChips() const { return _chips; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* buildThemeTab();
    QWidget* buildPhotosTab();
    QWidget* buildFooter();
    void startListening();
    void close();

    ProviderContainer& _container;
    AppIconPickerPanelInputs _inputs;
    TessarynPalette _palette;
    AppIconPickerTab _tab = AppIconPickerTab::theme;
    std::optional<size_t> _topic;
    bool _busy = false;
    bool _listening = false;
    SegmentTabs* _tabs = nullptr;
    QStackedWidget* _stack = nullptr;
    QWidget* _busyCover = nullptr;
    QWidget* _fileButton = nullptr;
    std::vector<FillSwatch*> _swatches;
    std::vector<QWidget*> _chips;
};

}  // namespace vd
