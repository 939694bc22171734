/*
 * Drives the stock photo browser end to end against two local HTTP servers, one answering searches
 * and one serving thumbnails. A test queues JSON answers on the search server, opens the widget,
 * submits text through its field and spins the Qt event loop until the expected state shows.
 * Assertions then read the notices, the tiles, the request bodies and the photos handed to the
 * pick callback. Queue answers before the search or scroll that will ask for them. The base URL is
 * process-wide state, so the fixture sets it before a test and clears it afterwards.
 */
#include "ui/stock/stock_browser.h"

#include "framework/providers/provider_container.h"
#include "local_http_server.h"
#include "services/backend/backend_config.h"
#include "state/services/analytics_providers.h"
#include "ui/stock/stock_api_client_provider.h"
#include "ui/stock/stock_photo_tile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Spins the Qt event loop in slices of up to 20 ms, because network replies and repaints handled
// on this thread cannot happen while a test blocks. The condition is evaluated once more at the
// end, so one that became true in the last slice still counts, and a timeout returns false for the
// caller to assert on.
bool waitUntil(const std::function<bool()>& done, int limitMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Encodes a plain 48 by 32 image into memory, so the thumbnail server needs no image file on disk.
QByteArray pngOf(QColor colour) {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// With VD_KEEP_RENDER set, the widget is kept there as name.png to be looked at.
void keep(QWidget& widget, const QString& name) {
    if (const QString folder = qEnvironmentVariable("VD_KEEP_RENDER"); !folder.isEmpty())
        widget.grab().save(folder + "/" + name + ".png");
}

class StockBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BackendConfig::apiBaseUrl = backend.baseUrl().toStdString() + "/api";
        thumbnails.setDefault({200, pngOf(QColor(70, 140, 200)), "image/png"});
        client = std::make_shared<StockApiClient>([] { return std::optional<std::string>(); });
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            stockApiClientProvider.overrideWithValue(client),
            analyticsServiceProvider.overrideWithValue(std::shared_ptr<AnalyticsService>())});
    }
    void TearDown() override {
        // The browser was built on a reference to the container, so it has to be destroyed first.
        browser.reset();
        container.reset();
        BackendConfig::apiBaseUrl.clear();
    }

    // Sizes the widget before showing it, so the first layout already has the tested width and
    // height. The returned reference stays valid until the next open() or TearDown.
    StockBrowser& open(QSize size) {
        browser = std::make_unique<StockBrowser>(*container, browserStockSearchSource(*container),
                                                 [this](const StockPhoto& photo) { picked.push_back(photo); });
        browser->resize(size);
        browser->show();
        return *browser;
    }

    void search(const std::string& text) {
        browser->field()->setText(QString::fromStdString(text));
        browser->submitField();
    }

    // Builds one photo as the search answer carries it. Without a thumbnail the thumbUrl key is
    // absent rather than empty, and an empty author leaves out both author keys. A given author
    // comes with a link that isWebLink rejects.
    std::string photo(int id, bool withThumbnail = true, const std::string& author = "") const {
        Json json{{"id", id}, {"insertUrl", "https://img.example/" + std::to_string(id) + ".jpg"}};
        if (withThumbnail) json["thumbUrl"] = thumbnails.baseUrl().toStdString() + "/t" + std::to_string(id) + ".png";
        if (!author.empty()) {
            json["authorName"] = author;
            json["authorUrl"] = "javascript:alert(1)";
        }
        return json.dump();
    }

    // Queues one successful reply with the payload wrapped under "result": answer("{}") sends
    // {"result":{}}. The argument must already be valid JSON, since it is pasted in unquoted.
    void answer(const std::string& result) {
        backend.enqueue({200, QByteArray::fromStdString(R"({"result":)" + result + "}")});
    }

    // Thumbnails have their own server so that backend.requests() counts searches alone; the page
    // counting below depends on that.
    test::LocalHttpServer backend;
    test::LocalHttpServer thumbnails;
    std::shared_ptr<StockApiClient> client;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<StockBrowser> browser;
    std::vector<StockPhoto> picked;
};

TEST_F(StockBrowserTest, WithoutAPhotoServiceASearchSaysSoInsteadOfFindingNothing) {
    BackendConfig::apiBaseUrl.clear();
    // The container is swapped before open(), while no browser refers to the old one. A null
    // client is what stands for "no service" here; the state is still noResults, so the notice
    // text is what tells this case from an empty answer.
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        stockApiClientProvider.overrideWithValue(std::shared_ptr<StockApiClient>()),
        analyticsServiceProvider.overrideWithValue(std::shared_ptr<AnalyticsService>())});
    StockBrowser& shown = open({420, 520});
    search("cat");
    ASSERT_TRUE(waitUntil([&] { return shown.shownState() == StockBrowserState::noResults; }));
    EXPECT_EQ(shown.noticeTitle(), "No photo service");
    EXPECT_EQ(shown.noticeLine(), "No photo service is configured, so stock photo search finds nothing.");
    keep(shown, "stock_no_service");
}

TEST_F(StockBrowserTest, EachStateShowsItsOwnWords) {
    StockBrowser& shown = open({420, 520});
    EXPECT_EQ(shown.shownState(), StockBrowserState::start);
    EXPECT_EQ(shown.noticeTitle(), "Search free stock photos");
    keep(shown, "stock_start");

    search("   ");
    QApplication::processEvents();
    EXPECT_TRUE(backend.requests().empty()) << "three spaces submit nothing";
    EXPECT_EQ(shown.shownState(), StockBrowserState::start);

    answer(R"({"photos":[]})");
    search("cat");
    ASSERT_TRUE(waitUntil([&] { return shown.shownState() == StockBrowserState::noResults; }));
    EXPECT_EQ(shown.noticeTitle(), "No results");
    EXPECT_EQ(shown.noticeLine(), "No photos found for \"cat\". Try another search.");
    keep(shown, "stock_no_results");

    // The search that fails is for "cat"; the retry further down uses different text, which shows
    // where Try Again takes its query from.
    backend.enqueue({500, R"({"code":141,"error":"<b>backend down</b>"})"});
    search("cat");
    ASSERT_TRUE(waitUntil([&] { return shown.shownState() == StockBrowserState::error; }));
    EXPECT_EQ(shown.noticeTitle(), "Something went wrong");
    ASSERT_TRUE(shown.tryAgainButton());
    keep(shown, "stock_error");

    answer("{\"photos\":[" + photo(1, true, "<i>Ann</i>") + "," + photo(2) + "," + photo(3, true, "Bo") +
           "],\"hasMore\":false}");
    shown.field()->setText(QStringLiteral("dog"));
    QMetaObject::invokeMethod(shown.tryAgainButton(), "click");
    ASSERT_TRUE(waitUntil([&] { return shown.shownState() == StockBrowserState::photos; }));
    // The body is compared as exact text, so this also fixes the key order, the restart at page 1
    // and the page size of 30.
    EXPECT_EQ(backend.requests().back().body.toStdString(), R"({"provider":"pexels","query":"dog","page":1,"perPage":30})")
        << "Try Again runs the field's text";
    ASSERT_EQ(shown.tiles().size(), 3u);
    // The tags in the author's name must come through as literal characters. The second photo was
    // built without an author, so its credit is empty.
    EXPECT_EQ(shown.tiles()[0]->creditText(), "Photo by <i>Ann</i> on Pexels");
    EXPECT_TRUE(shown.tiles()[1]->creditText().isEmpty());
    // Thumbnails are fetched separately and can arrive after the photos state is reached, so they
    // need their own wait.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(shown.tiles().begin(), shown.tiles().end(), [](auto* t) { return t->hasThumbnail(); });
    }));
    EXPECT_LE(shown.tiles()[0]->width(), StockBrowser::kMaxTileWidth);
    keep(shown, "stock_photos");
}

TEST_F(StockBrowserTest, AShortFirstPagePullsPagesUntilTheGridScrolls) {
    StockBrowser& shown = open({320, 1400});
    // Six photos with consecutive ids from first, so page(6) holds 6 to 11. hasMore stays true,
    // which leaves the filled view as the reason for the browser to stop asking.
    auto page = [&](int first) {
        std::string photos;
        for (int i = first; i < first + 6; ++i) photos += (photos.empty() ? "" : ",") + photo(i, false);
        return "{\"photos\":[" + photos + "],\"hasMore\":true}";
    };
    // Twelve pages are queued, more than filling takes, so running out of answers cannot be what
    // ends the loading. The rest serve the scroll step below.
    for (int i = 0; i < 12; ++i) answer(page(i * 6));
    search("sea");
    ASSERT_TRUE(waitUntil([&] { return shown.scrollArea()->verticalScrollBar()->maximum() > 0; }));
    // Gives a surplus page request the chance to go out before the count is taken.
    QApplication::processEvents();
    const size_t asked = backend.requests().size();
    // Three columns of 101 points at 320 wide: a page is two rows of 109, and the view of 1,360
    // under the search row overflows at the seventh page; nothing more is asked.
    EXPECT_EQ(asked, 7u) << "six photos do not fill a tall panel";
    // Six pages reach 6 x 218 = 1,308, still under 1,360; the seventh brings 1,526. Seven pages of
    // six photos make 42 tiles.
    EXPECT_EQ(shown.tiles().size(), 42u);

    // Near the end another page comes; the footer shows while it loads.
    QScrollBar* bar = shown.scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return backend.requests().size() > asked; }))
        << asked << " " << bar->value() << "/" << bar->maximum() << " more " << container->read(stockSearchProvider).hasMore
        << " loading " << container->read(stockSearchProvider).isLoadingMore;
    const auto& last = backend.requests().back().body;
    EXPECT_NE(last.indexOf("\"page\":"), -1);

    // Clicking a tile picks its photo.
    StockPhotoTile* tile = shown.tiles()[0];
    // sendEvent delivers synchronously, so picked is filled when it returns. The left button is
    // named as the one that changed, while the held buttons are empty, as they are after a real
    // release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &release);
    ASSERT_EQ(picked.size(), 1u);
    // The JSON carries the id as the number 0, and the photo exposes it as a string.
    EXPECT_EQ(picked[0].id, "0");
}

TEST(StockPhotoTile, OpensOnlyWebLinks) {
    const struct {
        std::string url;
        bool web;
    } cases[] = {{"https://www.pexels.com/@ann", true}, {"http://example.com", true}, {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},        {"mailto:a@b.c", false},      {"", false},
                 {"https://", false}};
    for (const auto& c : cases) EXPECT_EQ(isWebLink(c.url), c.web) << c.url;
}

}  // namespace
}  // namespace vd
