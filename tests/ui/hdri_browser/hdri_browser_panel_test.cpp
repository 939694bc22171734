/*
 * Runs the Poly Haven browser panel against a fake install source, an in-memory library and a
 * listing that the tests can hold or fail. Opening the panel loads the listing; its area then
 * shows a spinner, a message or the chips and tiles, and the tests look for these by type. A tap
 * on a tile installs through the library, and the caller's callback collects the result. Widgets
 * are mostly looked up again after a change, because the area's content can be replaced.
 */
#include "ui/hdri_browser/hdri_browser_panel.h"

#include "services/hdri/library/hdri_library_fixture.h"
#include "state/environments/environment_providers.h"
#include "support/python_file_server.h"
#include "ui/hdri_browser/browser_chip.h"
#include "ui/hdri_browser/polyhaven_asset_tile.h"
#include "ui/hdri_browser/polyhaven_category_chips.h"
#include "ui/hdri_browser/polyhaven_message.h"
#include "ui/hdri_browser/polyhaven_search_row.h"
#include "ui/widgets/busy_spinner.h"
#include "ui/widgets/tessaryn_floating_panel.h"
#include "ui/widgets/widgets_fixture.h"

#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

namespace vd {
namespace {

using namespace std::chrono_literals;

PolyHavenAsset asset(std::string id, std::string name, std::vector<std::string> categories) {
    PolyHavenAsset row;
    row.id = std::move(id);
    row.name = std::move(name);
    row.categories = std::move(categories);
    return row;
}

// Shared by the tests and not constant: one test sets a thumbnail address here and clears it
// again. Two rows carry outdoor, while the other four categories occur once.
std::vector<PolyHavenAsset> kListing = {asset("alps", "Alpine Sunset", {"outdoor", "sunset"}),
                                        asset("loft", "Studio Loft", {"indoor", "studio"}),
                                        asset("forest", "Forest Road", {"outdoor", "nature"})};

class HdriBrowserTest : public test::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        window->resize(1200, 900);
        // Only alps has a file, so installing loft fails.
        source->files["alps"] = QByteArray(300, 'h');
        library->debugBake = test::sizedBake();
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            polyHavenHdrisProvider.overrideWith([this](Ref&) -> Task<std::vector<PolyHavenAsset>> {
                ++listingLoads;
                // Copied at the start, so a load keeps the outcome it began with even if a test
                // changes the flag meanwhile.
                const bool fail = failListing;
                co_await QCoro::sleepFor(5ms);
                // Held while a test looks at the loading state.
                while (holdListing) co_await QCoro::sleepFor(5ms);
                if (fail) throw std::runtime_error("offline");
                co_return kListing;
            }),
            hdriInstallSourceProvider.overrideWith([this](Ref&) -> std::shared_ptr<HdriSource> { return source; }),
            hdriLibraryProvider.overrideWith([this](Ref&) { return library; })});
    }
    void TearDown() override {
        // The panel's callback writes to this fixture, so the panel is closed before the base
        // class tears down.
        TessarynFloatingPanel::close(HdriBrowserPanel::kId);
        WidgetsTest::TearDown();
    }

    // Opens the panel and lets events run for 20 ms, longer than the listing's own 5 ms delay. A
    // test that wants to see the loading state must therefore set holdListing first.
    HdriBrowserBody* open() {
        HdriBrowserPanel::show(window.get(), *container,
                               [this](const InstalledHdri& hdri) { installed.push_back(hdri); });
        QTest::qWait(20);
        auto* body = window->findChild<HdriBrowserBody*>();
        EXPECT_NE(body, nullptr);
        return body;
    }
    static QList<PolyHavenAssetTile*> tiles(HdriBrowserBody& body) {
        return body.listing()->findChildren<PolyHavenAssetTile*>();
    }
    static PolyHavenAssetTile* tile(HdriBrowserBody& body, const std::string& id) {
        for (auto* tile : tiles(body))
            if (tile->asset().id == id) return tile;
        return nullptr;
    }
    // The listing's content of type T: the content itself or a widget in it.
    template <typename T>
    static T* inListing(HdriBrowserBody& body) {
        // findChild looks only below a widget, so the content itself is tried first.
        if (auto* itself = qobject_cast<T*>(body.listing())) return itself;
        return body.listing()->findChild<T*>();
    }
    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
    // The category chips serve as the sign that the listing has arrived.
    bool loaded(HdriBrowserBody& body) {
        return waitFor([&] { return inListing<PolyHavenCategoryChips>(body) != nullptr; });
    }

    std::shared_ptr<test::FakeHdriSource> source = std::make_shared<test::FakeHdriSource>();
    std::shared_ptr<test::MemoryLibraryStore> store = std::make_shared<test::MemoryLibraryStore>();
    std::shared_ptr<HdriLibrary> library = std::make_shared<HdriLibrary>(store);
    std::vector<InstalledHdri> installed;
    int listingLoads = 0;
    bool failListing = false;
    bool holdListing = false;
};

TEST_F(HdriBrowserTest, ShowsLoadingThenTheFailureAndTriesAgain) {
    failListing = true;
    holdListing = true;
    HdriBrowserBody* body = open();
    EXPECT_NE(inListing<BusySpinner>(*body), nullptr);
    // Releasing the hold lets the waiting load go on to its failure.
    holdListing = false;
    ASSERT_TRUE(waitFor([&] { return inListing<PolyHavenMessage>(*body) != nullptr; }));
    auto* message = inListing<PolyHavenMessage>(*body);
    EXPECT_EQ(message->text(), "Could not reach Poly Haven.");
    ASSERT_NE(message->actionLabel(), nullptr);
    EXPECT_EQ(message->actionLabel()->text(), "Try again");

    // The thumbnails come from a local server.
    QTemporaryDir served;
    QImage picture(256, 128, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QLinearGradient(0, 0, 0, 128));
    painter.fillRect(QRect(0, 0, 256, 70), QColor(0x7a, 0xb8, 0xf5));
    painter.fillRect(QRect(0, 70, 256, 58), QColor(0x4a, 0x6b, 0x3a));
    painter.end();
    ASSERT_TRUE(picture.save(served.filePath("alps.png")));
    test::PythonFileServer server(served.path().toStdString());
    // Set before the retry, as the load returns a copy of kListing and later changes would not
    // reach the tiles.
    kListing[0].thumbnailUrl = server.url("alps.png").toString().toStdString();

    failListing = false;
    tap(message->actionLabel());
    ASSERT_TRUE(loaded(*body));
    EXPECT_EQ(listingLoads, 2);
    EXPECT_EQ(tiles(*body).size(), 3);
    EXPECT_TRUE(waitFor([&] { return tile(*body, "alps")->hasPicture(); }));
    EXPECT_FALSE(tile(*body, "loft")->hasPicture()) << "no address, a plain area";
    // The server lives only as long as this test, so the address must not stay in the shared
    // listing for the tests that follow.
    kListing[0].thumbnailUrl.clear();
    snapshot(*window, "hdri_browser_loaded");
}

TEST_F(HdriBrowserTest, QueryAndCategoriesNarrowTheGridWhileTheChipsCountTheWholeListing) {
    HdriBrowserBody* body = open();
    ASSERT_TRUE(loaded(*body));
    // Reads the chips afresh on each call, so no pointer to a replaced chip is kept.
    auto chipLabels = [&] {
        std::vector<QString> labels;
        for (BrowserChip* chip : inListing<PolyHavenCategoryChips>(*body)->chips()) labels.push_back(chip->label());
        return labels;
    };
    EXPECT_EQ(chipLabels()[0], "outdoor  2");

    // Spaces around the query and its case are ignored, so this matches Alpine Sunset alone.
    body->searchRow()->field()->setText("  ALPINE ");
    QTest::qWait(10);
    ASSERT_EQ(tiles(*body).size(), 1);
    EXPECT_EQ(tiles(*body)[0]->asset().id, "alps");

    body->searchRow()->field()->setText("nothing like it");
    QTest::qWait(10);
    auto* message = inListing<PolyHavenMessage>(*body);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Nothing matches that.");
    // The listing holds five different categories: outdoor, sunset, indoor, studio and nature.
    EXPECT_EQ(chipLabels().size(), 5u) << "chips stay, counted over the whole listing";

    body->searchRow()->field()->clear();
    auto chip = [&](int index) { return inListing<PolyHavenCategoryChips>(*body)->chips()[index]; };
    tap(chip(0));  // outdoor
    QTest::qWait(10);
    EXPECT_EQ(tiles(*body).size(), 2);
    EXPECT_TRUE(chip(0)->isSelected());
    // A second tap on the selected chip clears the category, and all three tiles return.
    tap(chip(0));
    QTest::qWait(10);
    EXPECT_EQ(tiles(*body).size(), 3);
    EXPECT_EQ(container->read(hdriBrowserFilterProvider).category, std::nullopt);

    tap(body->searchRow()->resolutionButton(PolyHavenResolution::r4k));
    EXPECT_EQ(container->read(hdriBrowserFilterProvider).resolution, PolyHavenResolution::r4k);
    EXPECT_TRUE(body->searchRow()->resolutionButton(PolyHavenResolution::r4k)->isSelected());
    EXPECT_FALSE(body->searchRow()->resolutionButton(PolyHavenResolution::r2k)->isSelected());
}

TEST_F(HdriBrowserTest, OneInstallAtATimeThenTheCallerHearsAndThePanelCloses) {
    HdriBrowserBody* body = open();
    ASSERT_TRUE(loaded(*body));
    tap(tile(*body, "alps"));
    // Checked without a wait: the tap itself must mark the install as running.
    EXPECT_EQ(body->installingId(), "alps");
    EXPECT_TRUE(tile(*body, "alps")->isBusy());
    EXPECT_TRUE(tile(*body, "loft")->isDisabled());
    snapshot(*window, "hdri_browser_installing");
    // Taps while it runs start nothing, the busy tile's included; a new resolution waits.
    tap(tile(*body, "loft"));
    // Calls the body directly, past the disabled tile, so the body has to refuse a second install
    // by itself.
    body->install(kListing[1]);
    tap(body->searchRow()->resolutionButton(PolyHavenResolution::r4k));

    ASSERT_TRUE(waitFor([&] { return !installed.empty(); }));
    EXPECT_EQ(installed[0].asset.id, "alps");
    EXPECT_EQ(source->downloads, 1);
    // The install keeps the resolution it started with: 4k was chosen while it ran, yet the entry
    // is 2k.
    EXPECT_TRUE(library->debugEntries().contains("alps@2k"));
    EXPECT_FALSE(TessarynFloatingPanel::isOpen(HdriBrowserPanel::kId));

    EXPECT_EQ(container->read(hdriBrowserFilterProvider).resolution, PolyHavenResolution::r4k);

    // Installed already at the chosen resolution: reported at once, without a download.
    container->notifier(hdriBrowserFilterProvider).setResolution(PolyHavenResolution::r2k);
    // The panel closed after the install, so the old body pointer is replaced and not used again.
    body = open();
    ASSERT_TRUE(loaded(*body));
    EXPECT_TRUE(body->searchRow()->field()->text().isEmpty()) << "the field starts empty on every opening";
    tap(tile(*body, "alps"));
    // The callback fires a second time while the download count stays at 1.
    ASSERT_TRUE(waitFor([&] { return installed.size() == 2; }));
    EXPECT_EQ(source->downloads, 1);
}

TEST_F(HdriBrowserTest, FailedInstallShowsItsErrorAndFreesTheTiles) {
    HdriBrowserBody* body = open();
    ASSERT_TRUE(loaded(*body));
    tap(tile(*body, "loft"));  // the source publishes no file for it
    ASSERT_TRUE(waitFor([&] { return body->errorText().has_value(); }));
    EXPECT_EQ(*body->errorText(), "Could not install Studio Loft.");
    EXPECT_FALSE(body->installingId());
    EXPECT_FALSE(tile(*body, "alps")->isDisabled());
    bool shown = false;
    // Looks through the labels in the listing area, as errorText() alone does not prove that the
    // message is displayed.
    for (QLabel* label : body->listing()->findChildren<QLabel*>()) shown |= label->text() == *body->errorText();
    EXPECT_TRUE(shown);
    // A failed install leaves the panel open, so another tile can be tried.
    EXPECT_TRUE(TessarynFloatingPanel::isOpen(HdriBrowserPanel::kId));
    EXPECT_TRUE(installed.empty());
}

}  // namespace
}  // namespace vd
