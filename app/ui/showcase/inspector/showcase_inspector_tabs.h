// The tab frame of the Showcase inspector: a bar of five tabs (Style, Device, Camera, Scene,
// Output) over one scrolling list of cards per tab. The selected tab shows its label; the others
// show their glyph and a dot when one of their tracks has a key at the playhead.
#pragma once

#include "services/showcase/timeline/showcase_timeline.h"
#include "state/showcase/ui_prefs/showcase_inspector_tab.h"

#include <QFont>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QScrollArea;
class QStackedWidget;

namespace vd {

class ProviderContainer;

QString showcaseInspectorTabLabel(ShowcaseInspectorTab tab);
QString showcaseInspectorTabTooltip(ShowcaseInspectorTab tab);
// Any track of the tab has a key exactly at tMs.
bool showcaseTabKeyedAt(ShowcaseInspectorTab tab, const ShowcaseTimeline& timeline, int64_t tMs);
// "showcase-inspector-tab-camera", "showcase-inspector-tab-dot-camera", "showcase-inspector-scroll-camera".
QString showcaseInspectorTabKey(ShowcaseInspectorTab tab);
QString showcaseInspectorDotKey(ShowcaseInspectorTab tab);
QString showcaseInspectorScrollKey(ShowcaseInspectorTab tab);

// The five tabs of the bar, in order.
inline constexpr std::array<ShowcaseInspectorTab, 5> kShowcaseSimpleTabs = {
    ShowcaseInspectorTab::style, ShowcaseInspectorTab::device, ShowcaseInspectorTab::camera,
    ShowcaseInspectorTab::scene, ShowcaseInspectorTab::video};

// The selected tab's width: its label on one line in 12 px semibold, rounded up, plus 46.
double showcaseTabFrontWidth(const QString& label, const QFont& base);
struct ShowcaseTabWidths {
    double selected = 0;
    double unselected = 0;
};
// Inside a bar of inner width `width` with the selected tab needing `front`.
ShowcaseTabWidths showcaseTabWidths(double width, double front);

class ShowcaseTabButton;

class ShowcaseInspectorTabBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 36;
    static constexpr int kInset = 3;
    static constexpr int kGap = 2;
    static constexpr int kAnimationMs = 180;

    ShowcaseInspectorTabBar(ProviderContainer& providers, QWidget* parent = nullptr);
    void setSelected(ShowcaseInspectorTab tab, bool animate);
    void setKeyed(const std::function<bool(ShowcaseInspectorTab)>& keyed);
    std::function<void(ShowcaseInspectorTab)> onSelect;
    ShowcaseTabButton* button(ShowcaseInspectorTab tab) const;
    ShowcaseInspectorTab selected() const { return _selected; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutTabs(double progress);

    ProviderContainer& _providers;
    std::vector<ShowcaseTabButton*> _buttons;
    ShowcaseInspectorTab _selected = ShowcaseInspectorTab::style;
    std::vector<double> _fromWidths;
    std::vector<double> _widths;
    std::function<bool(ShowcaseInspectorTab)> _keyed;
    QVariantAnimation _animation;
};

class ShowcaseInspectorTabs : public QWidget {
    Q_OBJECT
  public:
    // Room between the column's edges and the tab bar and cards.
    static constexpr int kCardInset = 10;

    explicit ShowcaseInspectorTabs(ProviderContainer& providers, QWidget* parent = nullptr);

    // Replaces every tab's cards (the old card widgets are deleted); scroll positions are kept.
    void setCards(std::map<ShowcaseInspectorTab, std::vector<QWidget*>> cards, const ShowcaseTimeline& timeline,
                  int64_t tMs);
    // Replaces one tab's cards.
    void setTabCards(ShowcaseInspectorTab tab, std::vector<QWidget*> cards, const ShowcaseTimeline& timeline,
                     int64_t tMs);
    // Called when a tab comes forward.
    std::function<void(ShowcaseInspectorTab)> onShown;
    // Only the tab dots follow the playhead.
    void setTimeline(const ShowcaseTimeline& timeline, int64_t tMs);
    ShowcaseInspectorTab shown() const { return _shown; }
    ShowcaseInspectorTabBar* bar() const { return _bar; }
    QScrollArea* scrollOf(ShowcaseInspectorTab tab) const;
    const std::vector<QWidget*>& cardsOf(ShowcaseInspectorTab tab) const;

  private:
    void show(ShowcaseInspectorTab stored);
    void fill(ShowcaseInspectorTab tab, const std::vector<QWidget*>& cards);

    ProviderContainer& _providers;
    ShowcaseInspectorTabBar* _bar;
    QStackedWidget* _stack;
    std::map<ShowcaseInspectorTab, QScrollArea*> _scrolls;
    std::map<ShowcaseInspectorTab, std::vector<QWidget*>> _cards;
    ShowcaseInspectorTab _shown = ShowcaseInspectorTab::style;
    std::optional<bool> _focusEditing;
    ShowcaseTimeline _timeline;
    int64_t _t = 0;
};

}  // namespace vd
