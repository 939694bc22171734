/*
 * Shows recent, saved and preset gradients as swatches, and rebuilds the whole body whenever the
 * recents, the library, the current gradient or the open state changes. Taps on swatches and on
 * the presets header only call the owner; their effect shows here once setCurrent is called.
 * Saving and removing go to the library notifier, and the result comes back through the watch on
 * the library. The swatch and button pointers handed out therefore hold only until the next
 * rebuild.
 */
#include "ui/color_picker/gradient_preset_palette.h"

#include "core/l10n/localized.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/library/recent_fills.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/color_picker/gradient_edits.h"
#include "ui/color_picker/palette_text.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vd {

namespace {

constexpr char32_t kPlusGlyph = 0xE3D4;
constexpr char32_t kCaretOpen = 0xE08E;
constexpr char32_t kCaretClosed = 0xE03E;

// Made without a parent; the layout it is added to gives it one.
PaletteText* sectionLabel(ProviderContainer& container, const QString& title) {
    return new PaletteText(container, title, 9, 600, 1, [](const auto& p) { return p.textMuted; });
}

// A row that takes a tap anywhere on it, empty parts included.
class TapRow : public QWidget {
  public:
    std::function<void()> onTap;
    using QWidget::QWidget;

  protected:
    // The release has to land inside the row, so a press can be abandoned by dragging off it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap();
    }
};

}  // namespace

GradientPresetPalette::GradientPresetPalette(ProviderContainer& container, GradientFill current, bool presetsOpen,
                                             std::function<void()> onTogglePresets,
                                             std::function<void(const GradientFill&)> onSelect, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _current(std::move(current)),
      _presetsOpen(presetsOpen),
      _onTogglePresets(std::move(onTogglePresets)),
      _onSelect(std::move(onSelect)) {
    // The layout must exist before the watches are set up, since rebuild adds the body through
    // layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    watchProvider(*this, container, recentGradientsProvider, [this](const std::vector<GradientFill>& recent) {
        _recentGradients = recent;
        rebuild();
    });
    watchProvider(*this, container, gradientLibraryProvider, [this](const std::vector<GradientLibraryEntry>& library) {
        _library = library;
        rebuild();
    });
}

void GradientPresetPalette::setCurrent(const GradientFill& current, bool presetsOpen) {
    // Equal input returns early, so the existing swatches, and any pointers to them, survive.
    if (current == _current && presetsOpen == _presetsOpen) return;
    _current = current;
    _presetsOpen = presetsOpen;
    rebuild();
}

void GradientPresetPalette::rebuild() {
    // A rebuild can start inside a tap handler of a widget in the old body, for example when a
    // selection leads to setCurrent. Deleting that widget at once would destroy it while its
    // handler still runs, so deletion waits for the event loop, and hiding takes the old body off
    // the screen until then.
    if (_body) {
        _body->hide();
        _body->deleteLater();
    }
    // These pointers refer to swatches of the old body and must not outlive it.
    _recent.clear();
    _saved.clear();
    _presets.clear();
    _body = new QWidget(this);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each swatch equal to the current gradient is marked, so the same gradient can appear
    // selected in several sections at once.
    auto swatchOf = [this](const GradientFill& gradient, std::function<void()> tap) {
        auto* swatch = new FillSwatch(_container, gradient, gradient == _current, 20, 8, std::move(tap));
        swatch->setStoredOrderStrip(true);
        swatch->setSelectedBorderWidth(1.5);
        return swatch;
    };
    // The gradient is copied into the handler, because the list it comes from can be replaced
    // while the swatch still exists.
    auto choose = [this](const GradientFill& gradient) {
        return [this, gradient] {
            if (_onSelect) _onSelect(gradient);
        };
    };

    // With no recents the section disappears, label included, whereas an empty library keeps its
    // label and shows a hint.
    if (!_recentGradients.empty()) {
        column->addWidget(sectionLabel(_container, "RECENT"));
        column->addSpacing(6);
        auto* wrap = new SwatchWrap(3, 3);
        for (const auto& gradient : _recentGradients) {
            auto* swatch = swatchOf(gradient, choose(gradient));
            _recent.push_back(swatch);
            wrap->add(swatch);
        }
        column->addWidget(wrap);
        column->addSpacing(8);
    }

    auto* saved = new QHBoxLayout;
    saved->setContentsMargins(0, 0, 0, 0);
    saved->addWidget(sectionLabel(_container, "SAVED"));
    saved->addStretch(1);
    auto* add = new PaletteGlyph(_container, kPlusGlyph, 13, [](const auto& p) { return p.textMuted; });
    add->setFixedSize(17, 15);
    // Reads _current at the moment of the tap, so it saves the gradient the palette was last
    // given.
    add->onTap = [this] {
        // The new id is not needed: the palette rebuilds from the library.
        static_cast<void>(_container.notifier(gradientLibraryProvider).add(_current));
    };
    new TessarynTooltip(add, _container, "Save this gradient", std::nullopt, TooltipPlacement::bottom);
    _add = add;
    saved->addWidget(add);
    column->addLayout(saved);
    column->addSpacing(6);
    if (_library.empty()) {
        column->addWidget(new PaletteText(_container, "Tap + to keep this gradient", 10, 400, 0,
                                          [](const auto& p) { return p.textDisabled; }));
        column->addSpacing(8);
    } else {
        auto* wrap = new SwatchWrap(3, 3);
        for (const auto& entry : _library) {
            auto* swatch = swatchOf(entry.gradient, choose(entry.gradient));
            // The id is captured by value: entry refers into _library, which the watch replaces
            // once the library changes.
            swatch->onLongPress = [this, id = entry.id] { _container.notifier(gradientLibraryProvider).remove(id); };
            new TessarynTooltip(swatch, _container,
                                localized("%@ - long-press to remove", {QString::fromStdString(entry.name)}),
                                std::nullopt, TooltipPlacement::bottom);
            _saved.push_back(swatch);
            wrap->add(swatch);
        }
        column->addWidget(wrap);
        column->addSpacing(8);
    }

    auto* header = new TapRow;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(sectionLabel(_container, "PRESETS"));
    headerRow->addStretch(1);
    headerRow->addWidget(new PaletteGlyph(_container, _presetsOpen ? kCaretOpen : kCaretClosed, 14,
                                          [](const auto& p) { return p.textMuted; }));
    // Does not flip _presetsOpen itself; the caret and the swatches follow when setCurrent brings
    // the new state.
    header->onTap = [this] {
        if (_onTogglePresets) _onTogglePresets();
    };
    _presetsHeader = header;
    column->addWidget(header);
    // While the section is closed _presets stays empty, so presetSwatches() returns nothing.
    if (_presetsOpen) {
        column->addSpacing(6);
        auto* wrap = new SwatchWrap(3, 3);
        for (const auto& preset : kGradientPresets) {
            auto* swatch = swatchOf(preset, choose(preset));
            _presets.push_back(swatch);
            wrap->add(swatch);
        }
        column->addWidget(wrap);
    }
    layout()->addWidget(_body);
    // A child created after its parent is on screen starts hidden, so it is shown explicitly.
    _body->show();
}

}  // namespace vd
