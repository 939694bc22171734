/*
 * Turns the picks of a shared picker widget into edits of the Showcase timeline. Changes of the
 * studio state or the playhead pass through refresh, which compares the marked fill and the note
 * with the last ones and rebuilds the inner picker when one differs. Fills and picture paths are
 * committed at once, while a stock photo is first downloaded by a coroutine that then takes the
 * picture path. The busy flag spans that download and outlives a rebuild of the picker.
 */
#include "ui/showcase/backdrop/showcase_picker_panel_body.h"

#include "core/config/preference_store_provider.h"
#include "core/l10n/localized.h"
#include "framework/widgets_binding/widget_binding.h"
#include "framework/widgets_binding/widget_subscriptions.h"
#include "services/studio_paint/appicon_backdrop_topics.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/stock/stock_browser.h"
#include "ui/studio/appicon_picker_panel_body.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vd {

ShowcasePickerPanelBody::ShowcasePickerPanelBody(ProviderContainer& container, ShowcasePickerPanelOptions options,
                                                 std::function<void()> close, QWidget* parent)
    : QWidget(parent), _container(container), _options(std::move(options)), _close(std::move(close)) {
    setObjectName(_options.panelId + QStringLiteral("-body"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    watchProvider(*this, container, appIconStudioProvider, [this](const AppIconStudioState&) { refresh(); });
    watchProvider(*this, container, select(showcaseWorkspaceProvider, &ShowcaseWorkspaceState::playheadMs),
                  [this](int64_t) { refresh(); });

    // A changed query that is not blank is remembered for the next run.
    _lastQuery = container.read(*_options.search).query;
    WidgetSubscriptions::of(*this).keep(
        container.listen(*_options.search, [this](const ShowcaseStockSearchState& state) {
            // The search state also changes while pages load, with the query unchanged; this test
            // keeps those changes from writing the preference again.
            if (state.query == _lastQuery) return;
            _lastQuery = state.query;
            if (QString::fromStdString(state.query).trimmed().isEmpty()) return;
            if (auto store = _container.read(preferenceStoreProvider)) store->setString(_options.queryKey, state.query);
        }));
    // Seeding waits for the event loop, so it runs after the constructor is done; with this as the
    // timer's context it is dropped if the body is destroyed first.
    QTimer::singleShot(0, this, [this] { seedQuery(); });
}

ShowcasePickerPanelBody::~ShowcasePickerPanelBody() {
    *_alive = false;
}

void ShowcasePickerPanelBody::seedQuery() {
    std::string query;
    if (auto store = _container.read(preferenceStoreProvider))
        query = QString::fromStdString(store->getString(_options.queryKey).value_or("")).trimmed().toStdString();
    if (query.empty()) query = kBackdropTopicQuery;
    _container.notifier(*_options.search).seedQuery(query);
}

void ShowcasePickerPanelBody::refresh() {
    const std::optional<ShowcaseTimeline>& showcase = _container.read(appIconStudioProvider).showcase;
    const ShowcaseTimeline* timeline = showcase ? &*showcase : nullptr;
    const int64_t playhead = _container.read(showcaseWorkspaceProvider).playheadMs;
    std::optional<FillStyle> current = _options.current(timeline, playhead);
    QString note = _options.note(timeline);
    // _built lets the first call through: with no fill to mark and an empty note, both comparisons
    // would already match the initial members and no picker would be made.
    if (_built && current == _current && note == _note) return;
    _current = std::move(current);
    _note = std::move(note);
    _built = true;
    // A pick arrives from inside one of the picker's swatches: never delete it under itself.
    if (_rebuildQueued) return;
    if (!_picker) {
        rebuildPicker();
        return;
    }
    // Changes that arrive before the timer fires share one rebuild, which reads _current and _note
    // when it runs and so shows the latest values.
    _rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        _rebuildQueued = false;
        rebuildPicker();
    });
}

// Replaces the whole picker but carries its tab and topic over, so a rebuild after a pick doesn't
// send the user back to the start. The old one is hidden at once because deleteLater leaves it
// alive until the event loop deletes it.
void ShowcasePickerPanelBody::rebuildPicker() {
    std::optional<AppIconPickerTab> tab;
    std::optional<size_t> topic;
    if (_picker) {
        tab = _picker->tab();
        topic = _picker->topic();
        _picker->hide();
        _picker->deleteLater();
    }
    AppIconPickerPanelInputs inputs;
    inputs.current = _current;
    inputs.onFill = [this](const FillStyle& fill) { pickFill(fill); };
    if (_options.offersFiles) inputs.onImage = [this](const std::string& path) { pickImage(path); };
    inputs.note = _note;
    inputs.submitSearch = [this](const std::string& query) {
        static_cast<void>(_container.notifier(*_options.search).submit(query));
    };
    inputs.makeStockBrowser = [this](QWidget* parent) -> QWidget* {
        return new StockBrowser(
            _container, showcaseStockBrowserSource(_container, *_options.search),
            [this](const StockPhoto& photo) { static_cast<void>(pickStock(showcaseStockPhotoOf(photo))); },
            StockBrowserLayout::grid, parent);
    };
    inputs.onClose = _close;
    inputs.preferences = _container.read(preferenceStoreProvider).get();
    // Seven swatches to a row: the panel's default width less its padding and scroll bar.
    inputs.wrapWidth = 356;
    _picker = new AppIconPickerPanelBody(_container, std::move(inputs), this);
    if (tab) _picker->setTab(*tab);
    if (topic) _picker->chooseTopic(*topic);
    _picker->setBusy(_busy);
    layout()->addWidget(_picker);
}

void ShowcasePickerPanelBody::pickFill(const FillStyle& fill) {
    // The edit closure holds copies and the container's address instead of this, and reads the
    // playhead when the edit is applied.
    auto withFill = _options.withFill;
    ProviderContainer* container = &_container;
    commitShowcaseEdit(
        _container, this,
        [withFill, fill, container](const ShowcaseTimeline& timeline) {
            return withFill(timeline, fill, container->read(showcaseWorkspaceProvider).playheadMs);
        },
        localized(QString::fromStdString(_options.label)).toStdString());
}

void ShowcasePickerPanelBody::pickImage(const std::string& path) {
    auto withImage = _options.withImage;
    commitShowcaseEdit(
        _container, this, [withImage, path](const ShowcaseTimeline& timeline) { return withImage(timeline, path); },
        localized(QString::fromStdString(_options.label)).toStdString());
    // A photo is the end of the choosing; fills are tried one after another with the panel open.
    if (_close) _close();
}

void ShowcasePickerPanelBody::setBusy(bool busy) {
    _busy = busy;
    if (_picker) _picker->setBusy(busy);
}

// The photo is taken by value so that the coroutine frame owns it; the browser's callback passes a
// temporary and discards the task.
Task<void> ShowcasePickerPanelBody::pickStock(ShowcaseStockPhoto photo) {
    if (_busy) co_return;
    setBusy(true);
    // Copied before the first suspension: once the body is destroyed _alive can't be read, but
    // this copy still points to the flag that the destructor cleared.
    auto alive = _alive;
    // This copy must last until the download ends, since a coroutine lambda reads its captures,
    // such as the stock client, from the function object and not from its own frame.
    const auto download = _container.read(showcaseStockSeamsProvider).download;
    std::optional<std::string> path;
    // Any exception leaves the path empty, which is what leads to the notice below.
    try {
        Task<std::string> downloading = download(photo);
        path = co_await downloading;
    } catch (...) {
    }
    // A panel closed meanwhile commits nothing and says nothing; closing hides it at once and
    // deletes it later.
    if (!*alive || !isVisible()) co_return;
    if (path)
        pickImage(*path);
    else
        showTessarynNotice(localized(QStringLiteral("Couldn't download that photo. Try another.")), NoticeKind::error);
    setBusy(false);
}

}  // namespace vd
