// The rounded card of the inspector sections: an optional header (icon, upper-case title,
// trailing control, chevron) and a body that a collapsible card shows or hides, either on its
// own or as the screen tells it.
#pragma once

#include "core/theme/box_decoration.h"
#include "core/theme/tessaryn_palette.h"

#include <QMargins>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace vd {

class ProviderContainer;
class ShadowUnderlay;

struct TessarynCardOptions {
    std::optional<QString> title;
    std::optional<char32_t> headerIcon;
    bool collapsible = false;
    bool initiallyExpanded = true;
    std::optional<QMargins> bodyPadding;
    bool fillHeight = false;
    std::optional<BoxDecoration> decoration;
    std::optional<bool> expanded;  // given: the screen controls the state
    std::function<void(bool)> onExpandedChanged;
};

class TessarynCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int animationMs = 200;

    TessarynCard(ProviderContainer& container, QWidget* body, TessarynCardOptions options, QWidget* parent = nullptr);

    // The screen passes a new state (nullopt hands the state back to the card).
    void setExpanded(std::optional<bool> expanded);
    void setTrailing(QWidget* trailing);
    bool isExpanded() const { return _options.expanded.value_or(_ownExpanded); }
    // Tapping the header.
    void toggle();
    QMargins bodyPadding() const;
    QWidget* header() const { return _header; }
    QWidget* bodyArea() const { return _bodyArea; }
    ShadowUnderlay* shadow() const { return _shadow; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void apply(bool animate);
    BoxDecoration decoration() const;
    // Children are cut to the card's rounded outline.
    void updateClip();

    TessarynCardOptions _options;
    TessarynPalette _palette;
    bool _ownExpanded;
    QWidget* _header = nullptr;
    QWidget* _bodyArea = nullptr;
    QWidget* _body;
    QPointer<QWidget> _trailing;
    QVariantAnimation _sizeAnimation;
    ShadowUnderlay* _shadow;
};

}  // namespace vd
