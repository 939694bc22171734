/*
 * Shows the HDRI listing in a scroll area and replaces the whole content when the listing, the
 * filter, the palette or the install state changes. rebuild reads the current provider values and
 * shows the list, an error message or a spinner; buildListPart lays out the list. A tap on a tile
 * leads to install, whose coroutine keeps its progress in _installingId and _error and rebuilds so
 * that the new tiles show it. A success is reported last, through _onInstalled.
 */
#include "ui/hdri_browser/hdri_browser_body.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/logging/log.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/shell/shell_service.h"
#include "state/environments/environment_providers.h"
#include "ui/hdri_browser/polyhaven_asset_tile.h"
#include "ui/hdri_browser/polyhaven_category_chips.h"
#include "ui/hdri_browser/polyhaven_message.h"
#include "ui/hdri_browser/polyhaven_search_row.h"
#include "ui/hdri_browser/tap_filter.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/busy_spinner.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/thin_scroll_bar.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vd {
namespace {

constexpr const char* kPolyHavenSite = "https://polyhaven.com/hdris";
constexpr int kGridGap = 8;

QLabel* smallLine(const QString& text, double size, uint32_t colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(controlFont(size));
    // HexArgb writes the alpha first, as in "#80ffffff", so a translucent palette colour stays
    // translucent in the style sheet.
    label->setStyleSheet(QString("color: %1").arg(argbColor(colour).name(QColor::HexArgb)));
    return label;
}

// The holder is made without a parent; the scroll area takes ownership when rebuild passes it to
// setWidget.
QWidget* centred(QWidget* child) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return holder;
}

}  // namespace

HdriBrowserBody::HdriBrowserBody(ProviderContainer& container, std::function<void(const InstalledHdri&)> onInstalled,
                                 QWidget* parent)
    : QWidget(parent), _container(container), _onInstalled(std::move(onInstalled)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(10);
    _searchRow = new PolyHavenSearchRow(container, this);
    column->addWidget(_searchRow);
    _scroll = new QScrollArea(this);
    // The content takes the viewport's width, so the tiles share what room there is and the hidden
    // horizontal bar is not missed.
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    followThinScrollBar(*_scroll->verticalScrollBar(), container);
    _scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    column->addWidget(_scroll, 1);

    // rebuild uses _scroll, so the scroll area must exist before any of these watches can call it.
    watchProvider(*this, container, polyHavenHdrisProvider, [this](const auto&) { rebuild(); });
    watchProvider(*this, container, hdriBrowserFilterProvider, [this](const auto&) { rebuild(); });
    watchProvider(*this, container, tessarynPaletteProvider, [this](const auto&) { rebuild(); });
}

void HdriBrowserBody::rebuild() {
    const AsyncValue<std::vector<PolyHavenAsset>>& listing = _container.read(polyHavenHdrisProvider);
    const TessarynPalette& colours = _container.read(tessarynPaletteProvider);
    QWidget* next = nullptr;
    // The value is tested first, so a listing that holds one is shown even if it carries an error
    // as well.
    if (listing.hasValue()) {
        next = buildListPart(listing.value());
    } else if (listing.hasError()) {
        next = new PolyHavenMessage(_container, localized("Could not reach Poly Haven."), localized("Try again"),
                                    [this] { _container.invalidate(polyHavenHdrisProvider); });
    } else {
        next = centred(new BusySpinner(18, argbColor(colours.textMuted)));
    }
    // Read before the swap and put back after it, so that choosing a chip or starting an install
    // doesn't throw the user back to the top. The scroll bar limits the value to the range it has
    // at that moment.
    const int scrolled = _scroll->verticalScrollBar()->value();
    // The old content goes later: a tap on one of its tiles or chips may be what rebuilds it.
    if (QWidget* old = _scroll->takeWidget()) old->deleteLater();
    _scroll->setWidget(next);
    _scroll->verticalScrollBar()->setValue(scrolled);
    _listing = next;
}

QWidget* HdriBrowserBody::buildListPart(const std::vector<PolyHavenAsset>& assets) {
    const HdriBrowserFilter& filter = _container.read(hdriBrowserFilterProvider);
    const TessarynPalette& colours = _container.read(tessarynPaletteProvider);
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Chips count over the whole listing, so they stay put while the query narrows it.
    column->addWidget(new PolyHavenCategoryChips(_container, textureCategories(assets), filter.category, part));
    if (_error) column->addWidget(smallLine(*_error, 11, colours.red, part));

    // shown is a reference and storage is the room lent to filterTextures for its result, so
    // storage must live for as long as shown is read.
    std::vector<PolyHavenAsset> storage;
    const std::vector<PolyHavenAsset>& shown = filterTextures(assets, filter, storage);
    if (shown.empty()) {
        column->addWidget(new PolyHavenMessage(_container, localized("Nothing matches that."), std::nullopt, {}, part),
                          1);
    } else {
        auto* grid = new QGridLayout;
        grid->setSpacing(kGridGap);
        for (size_t i = 0; i < shown.size(); ++i) {
            const PolyHavenAsset& asset = shown[i];
            // With no install running, _installingId is empty and equals no id, so both flags are
            // false. While "a" installs, tile "a" is busy and the other tiles are disabled.
            const bool busy = _installingId == asset.id;
            const bool disabled = _installingId && !busy;
            auto* tile = new PolyHavenAssetTile(
                _container, asset, busy, disabled, [this, asset] { install(asset); }, part);
            // Two tiles to a row: index 5 goes to row 2, column 1.
            grid->addWidget(tile, int(i / 2), int(i % 2));
        }
        column->addLayout(grid);
        column->addStretch(1);
    }
    QLabel* credit = smallLine(localized("HDRIs by Poly Haven - CC0"), 10, colours.textMuted, part);
    credit->setCursor(Qt::PointingHandCursor);
    onTap(credit, [] { ShellService::openUrl(kPolyHavenSite); });
    column->addWidget(credit, 0, Qt::AlignHCenter);
    return part;
}

void HdriBrowserBody::install(const PolyHavenAsset& asset) {
    // Keeps installs to one at a time; runInstall sets _installingId before its first wait, so a
    // second tap stops here. The task is not awaited, as the outcome arrives through the members
    // and the callback.
    if (_installingId) return;
    static_cast<void>(runInstall(asset));
}

// The asset is taken by value so that it lives in the coroutine's frame: the first rebuild already
// discards the tile whose copy was passed in.
Task<void> HdriBrowserBody::runInstall(PolyHavenAsset asset) {
    _installingId = asset.id;
    _error.reset();
    rebuild();
    const QPointer<HdriBrowserBody> self(this);
    // Everything the install needs is taken now: the panel may close while it runs.
    const PolyHavenResolution resolution = _container.read(hdriBrowserFilterProvider).resolution;
    // These shared pointers keep the three objects alive across the wait, whatever becomes of this
    // widget.
    std::shared_ptr<HdriSource> source = _container.read(hdriInstallSourceProvider);
    std::shared_ptr<HdriLibrary> library = _container.read(hdriLibraryProvider);
    std::shared_ptr<EnvMapCache> maps = _container.read(envMapCacheProvider);
    bool installed = false;
    try {
        co_await library->install(asset.attribution(), *source, resolution);
        installed = true;
    } catch (const std::exception& error) {
        logWarning("HdriBrowser", "install of " + asset.id + " failed: " + error.what());
    }
    // Done before the check on self, so the cached map for this id is dropped even when the
    // browser was closed during the install.
    if (installed) maps->invalidate(asset.id);
    // self turns null when the widget is deleted; from here on members are used, so the check must
    // come first.
    if (!self) co_return;
    _installingId.reset();
    if (installed) {
        // The tiles are freed before the callback, because the callback may close the panel that
        // holds this widget. Nothing of the widget is touched after it.
        rebuild();
        _onInstalled(InstalledHdri{asset});
        co_return;
    }
    // The text stays above the grid through later rebuilds until the next install clears it.
    _error = localized("Could not install %@.", {QString::fromStdString(asset.name)});
    rebuild();
}

}  // namespace vd
