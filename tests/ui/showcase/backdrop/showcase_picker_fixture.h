// A window with an overlay host, a Showcase in the studio, an edit scope over the Showcase history
// and stock seams the test controls: the pickers' shared ground.
#pragma once

#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "framework/assets/asset_paths.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/library/showcase_starter.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/test_paths.h"
#include "ui/showcase/backdrop/showcase_stock_photo.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vd::test {

using namespace std::chrono_literals;

// Builds a photo that tests tell apart by id and, where it matters, by author; the provider is
// fixed and the two strings between stay empty.
inline ShowcaseStockPhoto stockPhoto(const std::string& id, std::optional<std::string> author = std::nullopt) {
    return ShowcaseStockPhoto{id, ShowcaseStockProvider::unsplash, "", "", std::move(author)};
}

class ShowcasePickerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The function-local static loads the fonts once per process, even when several suites
        // derive from this fixture and each runs this set-up.
        static const int loaded = loadAppFonts(QDir(assetsDir()).filePath("fonts"));
        (void)loaded;
    }

    void SetUp() override {
        ShowcaseStockSeams seams;
        // The seams read the fixture's fields when they are called, so a test may fill curated or
        // flip a flag after SetUp has run.
        seams.curated = [this]() -> Task<std::vector<ShowcaseStockPhoto>> { co_return curated; };
        seams.search = [this](ShowcaseStockProvider, std::string query,
                              int page) -> Task<StockSearchPage<ShowcaseStockPhoto>> {
            searches.push_back(query);
            co_return StockSearchPage<ShowcaseStockPhoto>{{stockPhoto("found-1")}, page, false};
        };
        seams.download = [this](ShowcaseStockPhoto photo) -> Task<std::string> {
            // Recorded before the hold, so a test can see that a download has begun while
            // holdDownloads still keeps it from ending.
            downloads.push_back(photo.id);
            while (holdDownloads) co_await QCoro::sleepFor(5ms);
            // Checked after the hold, so a test can hold a download, choose failure and then
            // release it. The path returned on success is only text: nothing is written there.
            if (failDownloads) throw std::runtime_error("offline");
            co_return "/tmp/backdrops/" + photo.suggestedFileName();
        };
        preferences = std::make_shared<MemoryPreferenceStore>();
        providers = std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(preferences)),
            showcaseStockSeamsProvider.overrideWithValue(seams)});
        studio = &providers->notifier(appIconStudioProvider);
        edits = std::make_unique<AppIconStudioControllerEdits>(*studio);
        history = std::make_unique<HistoryManager>(providers->notifier(showcaseHistoryStateProvider));
        context = CommandContext{.appIconStudio = edits.get()};
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        OverlayHost::install(window.get());
        // No member keeps this pointer: the window is passed as its parent and takes it along when
        // it is destroyed.
        new ShowcaseEditScope(*history, context, window.get());
        studio->setShowcase(showcaseStarterTimeline(0xFFE8E4DCu, "phone_island", ShowcasePoseKey{}, 1.0));
        window->show();
    }

    void TearDown() override {
        // The window goes first, since its edit scope works on the history and the context. The
        // history was built on a notifier from the container, so the container goes after it.
        window.reset();
        history.reset();
        providers.reset();
        // The notice controller is one instance for the whole process; a notice left open here
        // would be counted by the next test.
        auto& notices = TessarynNoticeController::instance();
        for (const TessarynNotice& notice : notices.notices()) notices.close(notice.id);
    }

    // Dereferences the optional in the studio state, so it needs a Showcase to be set; SetUp sets
    // one before the window is shown.
    const ShowcaseTimeline& showcase() const { return *studio->state().showcase; }

    static bool waitFor(const std::function<bool()>& done, int ms = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) QTest::qWait(5);
        // Asked once more after the loop, so a condition met during the last 5 ms wait still
        // counts. The condition runs many times and has to bear repetition.
        return done();
    }

    static QImage snapshot(QWidget& widget, const QString& name) {
        QImage image = widget.grab().toImage();
        image.save(QDir(outputDir("ui_showcase_backdrop")).filePath(name + ".png"));
        return image;
    }

    std::vector<QString> noticeTexts() const {
        std::vector<QString> texts;
        for (const TessarynNotice& notice : TessarynNoticeController::instance().notices())
            texts.push_back(notice.message);
        return texts;
    }

    std::vector<ShowcaseStockPhoto> curated;
    std::vector<std::string> searches;
    std::vector<std::string> downloads;
    bool holdDownloads = false;
    bool failDownloads = false;
    std::shared_ptr<MemoryPreferenceStore> preferences;
    std::unique_ptr<ProviderContainer> providers;
    AppIconStudioController* studio = nullptr;
    std::unique_ptr<AppIconStudioControllerEdits> edits;
    std::unique_ptr<HistoryManager> history;
    CommandContext context;
    std::unique_ptr<QWidget> window;
};

}  // namespace vd::test
