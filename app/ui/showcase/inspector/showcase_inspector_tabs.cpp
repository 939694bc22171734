/*
 * Shows one scrolling list of cards at a time under an animated tab bar, with the provider as the
 * single source of the selected tab. A click travels from button to bar to provider, and only the
 * provider's notification brings the page forward, so selection from elsewhere takes the same
 * path. Scroll positions also live in the provider: each scroll movement is stored there and read
 * back when a list is rebuilt. The timeline and playhead are kept as copies, because the dots are
 * worked out again on every selection as well as on every playhead change.
 */
#include "ui/showcase/inspector/showcase_inspector_tabs.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/canvas/to_qcolor.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/showcase/inspector/showcase_key_diamond.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_tooltip.h"
#include "ui/widgets/thin_scroll_bar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

QString tabName(ShowcaseInspectorTab tab) {
    // The length is passed along because a string_view need not end in a null character.
    const std::string_view name = showcaseInspectorTabName(tab);
    return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
}

char32_t tabGlyph(ShowcaseInspectorTab tab) {
    switch (tab) {
        case ShowcaseInspectorTab::templates:
            return inspector_glyphs::filmStrip;
        case ShowcaseInspectorTab::content:
            return inspector_glyphs::image;
        case ShowcaseInspectorTab::device:
            return inspector_glyphs::deviceMobile;
        case ShowcaseInspectorTab::camera:
            return inspector_glyphs::camera;
        case ShowcaseInspectorTab::light:
            return inspector_glyphs::lightbulb;
        case ShowcaseInspectorTab::scene:
            return inspector_glyphs::mountains;
        case ShowcaseInspectorTab::video:
            return inspector_glyphs::videoCamera;
        case ShowcaseInspectorTab::style:
            return inspector_glyphs::palette;
    }
    // The switch has no default, so the compiler can warn when a new tab is left out; this line
    // serves only a value outside the enum.
    return inspector_glyphs::palette;
}

// Used both to measure the selected tab and to paint its label. If the two fonts differed, the
// label could be cut off or leave a gap.
QFont labelFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

QString showcaseInspectorTabLabel(ShowcaseInspectorTab tab) {
    switch (tab) {
        case ShowcaseInspectorTab::templates:
            return localized("Templates");
        case ShowcaseInspectorTab::content:
            return localized("Content");
        case ShowcaseInspectorTab::device:
            return localized("Device");
        case ShowcaseInspectorTab::camera:
            return localized("Camera");
        case ShowcaseInspectorTab::light:
            return localized("Light");
        case ShowcaseInspectorTab::scene:
            return localized("Scene");
        case ShowcaseInspectorTab::video:
            // The video tab is shown to the user as "Output", while its object names are still
            // built from showcaseInspectorTabName.
            return localized("Output");
        case ShowcaseInspectorTab::style:
            return localized("Style");
    }
    return {};
}

QString showcaseInspectorTabTooltip(ShowcaseInspectorTab tab) {
    switch (tab) {
        case ShowcaseInspectorTab::templates:
            return localized("Ready-made camera moves");
        case ShowcaseInspectorTab::content:
            return localized("App name, screen and icon");
        case ShowcaseInspectorTab::device:
            return localized("Model, finish, fold and pose");
        case ShowcaseInspectorTab::camera:
            return localized("Camera, lens and blur");
        case ShowcaseInspectorTab::light:
            return localized("Look, key, rim and fill lights");
        case ShowcaseInspectorTab::scene:
            return localized("Environment and color; lights under Advanced");
        case ShowcaseInspectorTab::video:
            return localized("Length, frame rate and aspect");
        case ShowcaseInspectorTab::style:
            return localized("Screen, templates, look and backdrop");
    }
    return {};
}

bool showcaseTabKeyedAt(ShowcaseInspectorTab tab, const ShowcaseTimeline& timeline, int64_t tMs) {
    // Stops at the first track with a key; a tab without tracks is never keyed.
    for (ShowcaseTrackId track : showcaseTabTracks(tab))
        if (showcaseTrackKeyedAt(timeline, track, tMs)) return true;
    return false;
}

QString showcaseInspectorTabKey(ShowcaseInspectorTab tab) {
    return "showcase-inspector-tab-" + tabName(tab);
}
QString showcaseInspectorDotKey(ShowcaseInspectorTab tab) {
    return "showcase-inspector-tab-dot-" + tabName(tab);
}
QString showcaseInspectorScrollKey(ShowcaseInspectorTab tab) {
    return "showcase-inspector-scroll-" + tabName(tab);
}

double showcaseTabFrontWidth(const QString& label, const QFont& base) {
    const QFontMetricsF metrics(labelFont(base));
    // The 46 px are the paint layout of a selected tab: 12 left of the glyph, 16 for the glyph, 6
    // before the label and 12 after it. A label measuring 53.2 px gives 54 + 46 = 100. Change this
    // together with glyphBox() and paintEvent().
    return std::ceil(metrics.horizontalAdvance(label)) + 46;
}

ShowcaseTabWidths showcaseTabWidths(double width, double front) {
    const double gaps = 4.0 * ShowcaseInspectorTabBar::kGap;
    // The selected tab gets its need first and the four others share the rest, each held between
    // 24 and 40 px. With width 294 and front 100, (294 - 8 - 100) / 4 = 46.5 is cut to 40, and the
    // selected tab takes the remaining 126. With width 200 and front 110 the share of 20.5 is
    // raised to 24, which leaves the selected tab 96, less than it asked for. The five widths plus
    // gaps always add up to the given width.
    const double unselected = std::clamp((width - gaps - front) / 4.0, 24.0, 40.0);
    return {width - gaps - 4.0 * unselected, unselected};
}

// One tab of the bar: the glyph, and the label when selected; the dot when keyed and unselected.
class ShowcaseTabButton : public QWidget {
  public:
    ShowcaseTabButton(ProviderContainer& providers, ShowcaseInspectorTab tab, QWidget* parent)
        : QWidget(parent), _tab(tab) {
        setObjectName(showcaseInspectorTabKey(tab));
        // The callback touches only the palette, as the dot and the tooltip are not assigned yet
        // when it is registered.
        watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            _palette = palette;
            update();
        });
        // This child paints nothing: it holds the dot's place and visibility under its own object
        // name, and the button's paintEvent draws the circle at its geometry. It lets mouse events
        // through so that a click on it still reaches the tab.
        _dot = new QWidget(this);
        _dot->setObjectName(showcaseInspectorDotKey(tab));
        _dot->setFixedSize(6, 6);
        _dot->setAttribute(Qt::WA_TransparentForMouseEvents);
        _dot->hide();
        _tooltip = new TessarynTooltip(this, providers, showcaseInspectorTabLabel(tab), std::nullopt,
                                       TooltipPlacement::bottom);
    }
    ShowcaseInspectorTab tab() const { return _tab; }
    bool selected() const { return _selected; }
    // isHidden() reports the dot's own state even while the inspector is off screen, where
    // isVisible() would be false.
    bool dotShown() const { return !_dot->isHidden(); }
    // _selected has to be set before placeDot(), because the glyph's position depends on it. A
    // selected tab already shows its label, so its tooltip gives the longer description instead.
    void setState(bool selected, bool keyed) {
        _selected = selected;
        setCursor(selected ? Qt::ArrowCursor : Qt::PointingHandCursor);
        _tooltip->setMessage(selected ? showcaseInspectorTabTooltip(_tab) : showcaseInspectorTabLabel(_tab));
        _dot->setVisible(keyed && !selected);
        placeDot();
        update();
    }
    std::function<void()> onTap;

  protected:
    void resizeEvent(QResizeEvent*) override { placeDot(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release inside the button, so dragging off before letting go cancels the click.
        // A click on the selected tab does nothing.
        if (!_selected && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(_palette.accent));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        const QColor ink = _selected ? QColor(Qt::white) : toQColor(_palette.textSecondary);
        const QRectF glyph = glyphBox();
        paintGlyph(painter, glyph, tabGlyph(_tab), 16, ink);
        if (_selected) {
            painter.setFont(labelFont(font()));
            painter.setPen(ink);
            const QRectF text(glyph.right() + 6, 0, width() - glyph.right() - 6, height());
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             showcaseInspectorTabLabel(_tab));
        }
        if (!_dot->isHidden()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(_palette.accent));
            painter.drawEllipse(QRectF(_dot->geometry()));
        }
    }

  private:
    QRectF glyphBox() const {
        // A selected tab keeps the glyph 12 px from the left to make room for the label; the
        // others centre it, so a 40 px wide tab also has it at (40 - 16) / 2 = 12.
        const double left = _selected ? 12 : (width() - 16) / 2.0;
        return QRectF(left, (height() - 16) / 2.0, 16, 16);
    }
    void placeDot() {
        const QRectF glyph = glyphBox();
        // Top right of the glyph: 4 px right of it and 2 px above it, outside its box.
        _dot->move(static_cast<int>(glyph.right() + 4), static_cast<int>(glyph.top() - 2 - 6));
    }

    ShowcaseInspectorTab _tab;
    TessarynPalette _palette;
    bool _selected = false;
    QWidget* _dot;
    TessarynTooltip* _tooltip;
};

ShowcaseInspectorTabBar::ShowcaseInspectorTabBar(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _providers(providers) {
    setObjectName(QStringLiteral("showcase-inspector-tabbar"));
    setFixedHeight(kHeight);
    for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs) {
        auto* button = new ShowcaseTabButton(providers, tab, this);
        // The bar does not select the tab itself; it only reports the click and waits for
        // setSelected().
        button->onTap = [this, tab] {
            if (onSelect) onSelect(tab);
        };
        _buttons.push_back(button);
    }
    _widths.assign(_buttons.size(), 0);
    _fromWidths = _widths;
    _animation.setDuration(kAnimationMs);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    connect(&_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { layoutTabs(value.toDouble()); });
    // Gives _keyed a callable value. setSelected() passes _keyed on without a check, and calling
    // an empty std::function throws.
    setKeyed([](ShowcaseInspectorTab) { return false; });
}

// Returns null for a tab that has no button in the bar, such as templates or light.
ShowcaseTabButton* ShowcaseInspectorTabBar::button(ShowcaseInspectorTab tab) const {
    for (ShowcaseTabButton* button : _buttons)
        if (button->tab() == tab) return button;
    return nullptr;
}

// Refreshes selection and dot of every button, then keeps the predicate so that setSelected() can
// ask it again. setSelected() passes _keyed itself, which makes the assignment a harmless
// self-assignment.
void ShowcaseInspectorTabBar::setKeyed(const std::function<bool(ShowcaseInspectorTab)>& keyed) {
    for (ShowcaseTabButton* button : _buttons) button->setState(button->tab() == _selected, keyed(button->tab()));
    _keyed = keyed;
}

void ShowcaseInspectorTabBar::setSelected(ShowcaseInspectorTab tab, bool animate) {
    const bool changed = tab != _selected;
    _selected = tab;
    setKeyed(_keyed);
    // An unchanged tab at rest needs only its final layout, for example after its label's font or
    // the bar's width has changed.
    if (!changed && _animation.state() != QAbstractAnimation::Running) {
        layoutTabs(1.0);
        return;
    }
    if (animate && isVisible()) {
        _fromWidths.clear();
        // Starts from the widths on screen, so a selection made during an animation goes on from
        // there instead of jumping back.
        for (ShowcaseTabButton* button : _buttons) _fromWidths.push_back(button->width());
        _animation.stop();
        _animation.start();
    } else {
        // With no start widths, layoutTabs() takes each target as its own start. An animation
        // still running then keeps producing the final layout rather than pulling the tabs back.
        _fromWidths.clear();
        layoutTabs(1.0);
    }
}

// Places the tabs at a point between their start widths (0) and target widths (1). A tab going
// from 40 to 126 px is 83 px wide at 0.5. Targets are computed anew on each call, so a resize
// during the animation is picked up by the next step.
void ShowcaseInspectorTabBar::layoutTabs(double progress) {
    const double inner = width() - 2.0 * kInset;
    const ShowcaseTabWidths widths =
        showcaseTabWidths(inner, showcaseTabFrontWidth(showcaseInspectorTabLabel(_selected), font()));
    double x = kInset;
    for (size_t i = 0; i < _buttons.size(); ++i) {
        const double target = _buttons[i]->tab() == _selected ? widths.selected : widths.unselected;
        const double from = i < _fromWidths.size() ? _fromWidths[i] : target;
        const double w = from + (target - from) * progress;
        _buttons[i]->setGeometry(
            QRect(static_cast<int>(std::round(x)), kInset, static_cast<int>(std::round(w)), kHeight - 2 * kInset));
        x += w + kGap;
    }
}

void ShowcaseInspectorTabBar::resizeEvent(QResizeEvent*) {
    // A running animation lays the tabs out itself; jumping to the end here would make them
    // flicker.
    if (_animation.state() != QAbstractAnimation::Running) layoutTabs(1.0);
}

void ShowcaseInspectorTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBoxDecoration(painter, QRectF(rect()),
                       TessarynDesignTokens::inputDecorationOf(_providers.read(tessarynPaletteProvider)));
}

ShowcaseInspectorTabs::ShowcaseInspectorTabs(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _providers(providers) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _bar = new ShowcaseInspectorTabBar(providers, this);
    // Inset as the cards are, so its rounded ends stand clear of the column's edges.
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(kCardInset, 0, kCardInset, 0);
    barRow->addWidget(_bar);
    column->addLayout(barRow);
    _stack = new QStackedWidget(this);
    column->addWidget(_stack, 1);
    for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs) {
        auto* scroll = new QScrollArea(_stack);
        scroll->setObjectName(showcaseInspectorScrollKey(tab));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        followThinScrollBar(*scroll->verticalScrollBar(), providers);
        auto* content = new QWidget();
        content->setAutoFillBackground(false);
        new QVBoxLayout(content);
        scroll->setWidget(content);
        scroll->viewport()->setAutoFillBackground(false);
        ProviderContainer* container = &providers;
        // Stores every movement, including those caused by replacing the content, which is why
        // fill() reads the offset before it touches the list.
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll, [container, tab](int value) {
            container->notifier(showcaseInspectorTabProvider).rememberOffset(tab, value);
        });
        _scrolls[tab] = scroll;
        _stack->addWidget(scroll);
    }
    _bar->onSelect = [this](ShowcaseInspectorTab tab) {
        _providers.notifier(showcaseInspectorTabProvider).select(tab);
    };
    // Registered after the bar and all pages exist, since show() uses both.
    watchProvider(*this, providers, showcaseInspectorTabProvider, [this](ShowcaseInspectorTab tab) { show(tab); });
    // Acts only on the change from off to on. While editing stays on, the user can move to another
    // tab without being pulled back. An unset _focusEditing counts as off, so a first value of
    // true also selects the camera tab.
    watchProvider(*this, providers, select(showcaseWorkspaceProvider, &ShowcaseWorkspaceState::focusEditing),
                  [this](bool editing) {
                      // Turning focus editing on brings the Camera tab forward.
                      if (editing && !_focusEditing.value_or(false))
                          _providers.notifier(showcaseInspectorTabProvider).select(ShowcaseInspectorTab::camera);
                      _focusEditing = editing;
                  });
}

void ShowcaseInspectorTabs::show(ShowcaseInspectorTab stored) {
    // The stored tab may be one without a page of its own; it is mapped to the tab of the bar that
    // stands for it. The _scrolls lookups below rely on that result having a page.
    const ShowcaseInspectorTab shown = showcaseSimpleTabOf(stored);
    const bool changed = shown != _shown || _stack->currentWidget() != _scrolls[shown];
    _shown = shown;
    _stack->setCurrentWidget(_scrolls[shown]);
    _bar->setSelected(shown, changed);
    setTimeline(_timeline, _t);
    // Called last, when shown(), the page and the bar already agree, so the callback can fill the
    // new tab.
    if (changed && onShown) onShown(shown);
}

QScrollArea* ShowcaseInspectorTabs::scrollOf(ShowcaseInspectorTab tab) const {
    const auto at = _scrolls.find(showcaseSimpleTabOf(tab));
    return at == _scrolls.end() ? nullptr : at->second;
}

// Looks up exactly the given tab, whereas scrollOf() first maps it to a tab of the bar. A tab
// without cards gives a shared empty list, so the reference stays valid.
const std::vector<QWidget*>& ShowcaseInspectorTabs::cardsOf(ShowcaseInspectorTab tab) const {
    static const std::vector<QWidget*> none;
    const auto at = _cards.find(tab);
    return at == _cards.end() ? none : at->second;
}

void ShowcaseInspectorTabs::setTimeline(const ShowcaseTimeline& timeline, int64_t tMs) {
    // Copied because the predicate below reads both members each time it is called, also later
    // from the bar's setSelected().
    _timeline = timeline;
    _t = tMs;
    _bar->setKeyed([this](ShowcaseInspectorTab tab) { return showcaseTabKeyedAt(tab, _timeline, _t); });
}

// Builds the new list completely before the old one is deleted. A card passed in again therefore
// survives: addWidget() moves it to the new content first. The tab must be one of the bar's, as
// the others have no scroll area.
void ShowcaseInspectorTabs::fill(ShowcaseInspectorTab tab, const std::vector<QWidget*>& cards) {
    ShowcaseInspectorTabNotifier& tabs = _providers.notifier(showcaseInspectorTabProvider);
    QScrollArea* scroll = _scrolls[tab];
    // Read before the swap, because taking the old content out can move the scroll bar and so
    // overwrite the remembered value. Without one, the current position is used.
    const int offset = static_cast<int>(tabs.offsetOf(tab).value_or(scroll->verticalScrollBar()->value()));
    auto* content = new QWidget();
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(kCardInset, 0, kCardInset, kCardInset);
    list->setSpacing(10);
    for (QWidget* card : cards) list->addWidget(card);
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    list->addStretch(1);
    // The old list goes with its cards; the remembered offset is put back on the new one.
    delete scroll->takeWidget();
    scroll->setWidget(content);
    // The scroll bar limits a value to its range, so the new content needs its full height before
    // the offset is set. An offset of 600 in a list that scrolls only to 400 ends at 400.
    content->adjustSize();
    scroll->verticalScrollBar()->setValue(offset);
}

void ShowcaseInspectorTabs::setCards(std::map<ShowcaseInspectorTab, std::vector<QWidget*>> cards,
                                     const ShowcaseTimeline& timeline, int64_t tMs) {
    // A tab missing from the map gets an empty entry here, and its old cards are removed.
    for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs) fill(tab, cards[tab]);
    _cards = std::move(cards);
    setTimeline(timeline, tMs);
}

void ShowcaseInspectorTabs::setTabCards(ShowcaseInspectorTab tab, std::vector<QWidget*> cards,
                                        const ShowcaseTimeline& timeline, int64_t tMs) {
    fill(tab, cards);
    // Must follow fill() directly: the pointers held until now may belong to cards just deleted.
    _cards[tab] = std::move(cards);
    setTimeline(timeline, tMs);
}

}  // namespace vd
