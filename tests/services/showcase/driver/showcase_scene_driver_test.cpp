// The scene driver against a recording back-end: change-keyed steps, shots collapsing to the
// newest, statuses for missing, offline and failing assets, props, picture screens falling back
// to the home screen, and a screen video played through a six-second Showcase frame by frame.
#include "services/showcase/driver/showcase_scene_driver.h"

#include "engine/image/decode/picture_file_decodes.h"
#include "fake_showcase_backend_fixture.h"
#include "media_clip_fixture.h"
#include "services/showcase/driver/showcase_decoy_apps.h"
#include "services/showcase/driver/showcase_kept_asset_read.h"
#include "services/showcase/media/showcase_screen_proxies.h"

#include "framework/logging/log_capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>

namespace vd::test {
namespace {

class RecordingBackend : public FakeShowcaseBackend {
  public:
    std::vector<QByteArray> pixels{};
    std::vector<std::vector<ShowcasePropModel>> propSets{};
    std::vector<bool> wallpapers{};  // per screen texture: whether a separate wallpaper came with it
    std::vector<std::optional<QImage>> fills{};

    Task<void> setScreenTexture(QImage image, std::optional<ShowcaseIconSlots> iconSlots, ShowcaseScreenSlot slot,
                                std::optional<QImage> wallpaper) override {
        wallpapers.push_back(wallpaper.has_value());
        Task<void> base = FakeShowcaseBackend::setScreenTexture(image, iconSlots, slot, wallpaper);
        co_await base;
    }

    Task<void> setScreenPixels(QByteArray rgba, int width, int height, ShowcaseScreenSlot slot) override {
        pixels.push_back(rgba);
        Task<void> base = FakeShowcaseBackend::setScreenPixels(rgba, width, height, slot);
        co_await base;
    }
    Task<void> setBackdropFill(std::optional<QImage> image) override {
        fills.push_back(image);
        Task<void> base = FakeShowcaseBackend::setBackdropFill(image);
        co_await base;
    }
    Task<void> setProps(std::vector<ShowcasePropModel> models) override {
        propSets.push_back(models);
        Task<void> base = FakeShowcaseBackend::setProps(models);
        co_await base;
    }
};

ShowcaseCatalogEntry entryOf(std::string id, ShowcaseAssetKind kind) {
    ShowcaseCatalogEntry entry;
    entry.id = std::move(id);
    entry.kind = kind;
    return entry;
}

class ShowcaseSceneDriverTest : public MediaClipFixture {
  public:
    ShowcaseSceneDriverTest() {
        auto owned = std::make_unique<RecordingBackend>();
        backend = owned.get();
        renderer = std::make_unique<ShowcaseRenderer>(std::move(owned));
        ShowcaseCatalogEntry phone = entryOf("phone", ShowcaseAssetKind::device);
        phone.screen = ShowcaseScreenGeometry{0.16, 0.09};  // 16:9, so a 64 × 36 clip needs no crop
        phone.finishes = {"black"};
        phone.finishSurfaces = {ShowcaseFinish{"black", {{"Body", ShowcaseSurface{0xFF000000u, 0.4, 0}}}}};
        ShowcaseCatalogEntry duo = entryOf("duo", ShowcaseAssetKind::device);
        duo.scene = "duo";
        duo.screen = ShowcaseScreenGeometry{0.06, 0.14};
        duo.innerScreen = ShowcaseScreenGeometry{0.12, 0.14};
        duo.hinge = ShowcaseHinge{};
        catalog = ShowcaseAssetCatalog({phone, duo, entryOf("studio", ShowcaseAssetKind::environment),
                                        entryOf("dusk", ShowcaseAssetKind::environment),
                                        entryOf("set", ShowcaseAssetKind::backdrop),
                                        entryOf("rock", ShowcaseAssetKind::prop)});
    }

    std::unique_ptr<ShowcaseSceneDriver> makeDriver(bool withVideos = true, ShowcaseScreenProxies* proxies = nullptr) {
        ShowcaseSceneDriverOptions options;
        options.proxies = proxies;
        if (withVideos) options.videos = decoder;
        auto fetch = [this](std::string id) -> Task<ShowcaseAssetResult> {
            ++fetches[id];
            if (offline.count(id)) co_return ShowcaseAssetResult::unreachable();
            const ShowcaseCatalogEntry* entry = catalog[id];
            if (!entry || gone.count(id)) co_return ShowcaseAssetResult::notFound();
            const std::string file = path(QString::fromStdString(id + ".bin"));
            const QByteArray bytes = "bytes of " + QByteArray::fromStdString(id);
            // Whatever a test left in its place (a pipe) is replaced, never opened.
            std::filesystem::remove(file);
            {
                QFile out(QString::fromStdString(file));
                if (out.open(QIODevice::WriteOnly)) out.write(bytes);
            }
            std::optional<std::int64_t> checked = bytes.size();
            if (const auto spoil = spoiled.find(id); spoil != spoiled.end()) checked = spoil->second(file, bytes.size());
            co_return ShowcaseAssetResult::readyAt(file, *entry, checked);
        };
        auto builder = [this](ShowcaseCatalogEntry, QImage,
                              ShowcaseScreenLook look) -> Task<std::pair<QImage, QImage>> {
            ++paints;
            looks.push_back(look);
            if (std::shared_ptr<OneShotGate> held = paintGate) co_await *held;
            co_return std::pair{QImage(8, 8, QImage::Format_ARGB32), QImage(32, 18, QImage::Format_ARGB32)};
        };
        return std::make_unique<ShowcaseSceneDriver>(builder, catalog, fetch, ShowcaseDriverSkyFetch{}, *renderer,
                                                     std::move(options));
    }

    static ShowcaseShot shotAt(int64_t timeMs, ShowcaseScreenSource screen = AppIconScreen{}) {
        ShowcaseShot shot;
        shot.deviceId = "phone";
        shot.environmentId = "studio";
        shot.timeMs = timeMs;
        shot.screen = std::move(screen);
        shot.iconOpacity = 0.8;
        shot.renderState.icon.opacity = 0;
        return shot;
    }

    void present(ShowcaseSceneDriver& driver, ShowcaseShot shot) {
        Task<void> task = driver.present(std::move(shot));
        settle(task);
    }

    std::unique_ptr<ShowcaseRenderer> renderer;
    RecordingBackend* backend = nullptr;
    ShowcaseAssetCatalog catalog;
    std::map<std::string, int> fetches;
    std::set<std::string> offline;
    std::set<std::string> gone;
    // Changes an asset's file after the store checked it; answers the size it was checked at.
    std::map<std::string, std::function<std::optional<std::int64_t>(const std::string& file, std::int64_t bytes)>>
        spoiled;
    int paints = 0;
    std::vector<ShowcaseScreenLook> looks;
    std::shared_ptr<OneShotGate> paintGate;  // while set, home screens are drawn when it opens
};

TEST_F(ShowcaseSceneDriverTest, PlaysAScreenVideoThroughASixSecondShowcaseFrameByFrame) {
    // Four seconds at 10 frames a second, looping: at time t the screen shows frame (t mod 4000) ÷ 100.
    const std::string clip = numberedClip("clip.mp4", 10, 4);
    auto driver = makeDriver();
    int shots = 0;
    for (int64_t t = 0; t <= 6000; t += 250) {
        present(*driver, shotAt(t, VideoScreen{clip, 0, ShowcaseClipEnd::loop}));
        ++shots;
        ASSERT_EQ(driver->status(), ShowcaseSceneStatus::ready) << t;
        ASSERT_FALSE(backend->pixels.empty());
        EXPECT_EQ(frameNumber(backend->pixels.back(), 64), (t % 4000) / 100) << "at " << t << " ms";
        EXPECT_EQ(backend->calls.back(), "apply");
        EXPECT_EQ(backend->calls[backend->calls.size() - 2], "pixels 64x36");
    }
    // Only the first shot loaded anything; every later one cost one frame upload and one show.
    EXPECT_EQ(backend->count("device phone"), 1);
    EXPECT_EQ(backend->count("environment studio"), 1);
    EXPECT_EQ(backend->count("backdrop set"), 1);
    EXPECT_EQ(backend->count("finish black"), 1);
    EXPECT_EQ(backend->count("apply"), shots);
    EXPECT_EQ(backend->pixels.size(), static_cast<size_t>(shots));
    EXPECT_EQ(backend->count("props 0"), 0);  // never had props, never told
    EXPECT_FALSE(driver->missingScreenFile().value());

    // The exporter's frames come through the same feed at full size.
    Task<bool> exported = driver->applyScene(shotAt(5550, VideoScreen{clip, 0, ShowcaseClipEnd::loop}), true);
    EXPECT_TRUE(settle(exported));
    EXPECT_EQ(frameNumber(backend->pixels.back(), 64), 15);
}

TEST_F(ShowcaseSceneDriverTest, AFrameTheScreenHoldsIsNotCutOrUploadedAgainUntilSomethingElseWasShown) {
    const std::string clip = numberedClip("clip.mp4", 10, 2);
    const VideoScreen screen{clip, 0, ShowcaseClipEnd::loop};
    auto driver = makeDriver();
    driver->setIcon(QImage(8, 8, QImage::Format_ARGB32));
    // Shots every 25 ms, as a 40 Hz playhead meets a 10 fps clip: each frame is uploaded once.
    for (int64_t t = 0; t < 500; t += 25) present(*driver, shotAt(t, screen));
    EXPECT_EQ(backend->count("apply"), 20);
    EXPECT_EQ(backend->count("pixels 64x36"), 5);
    EXPECT_EQ(frameNumber(backend->pixels.back(), 64), 4);

    // The home screen took the texture over: the same frame goes up again, once.
    present(*driver, shotAt(475));
    for (int64_t t : {475, 490}) present(*driver, shotAt(t, screen));
    EXPECT_EQ(backend->count("pixels 64x36"), 6);
    EXPECT_EQ(frameNumber(backend->pixels.back(), 64), 4);
    // So did the export's frame of another time; the live frame goes up again.
    Task<bool> exported = driver->applyScene(shotAt(1550, screen), true);
    EXPECT_TRUE(settle(exported));
    EXPECT_EQ(frameNumber(backend->pixels.back(), 64), 15);
    present(*driver, shotAt(495, screen));
    EXPECT_EQ(frameNumber(backend->pixels.back(), 64), 4);
    EXPECT_EQ(backend->count("pixels 64x36"), 8);
}

TEST_F(ShowcaseSceneDriverTest, ShotsArrivingDuringAnApplyCollapseToTheNewest) {
    auto driver = makeDriver();
    std::shared_ptr<OneShotGate> gate = backend->hold("device");
    std::vector<ShowcaseShot> shots;
    for (size_t lights = 1; lights <= 3; ++lights) {
        ShowcaseShot shot = shotAt(0);
        shot.accentLights.resize(lights);
        shots.push_back(shot);
    }
    Task<void> a = driver->present(shots[0]);
    Task<void> b = driver->present(shots[1]);
    Task<void> c = driver->present(shots[2]);
    gate->open();
    settle(b);
    settle(a);
    settle(c);
    EXPECT_EQ(backend->count("accents 1"), 1);
    EXPECT_EQ(backend->count("accents 2"), 0);
    EXPECT_EQ(backend->count("accents 3"), 1);
    EXPECT_EQ(backend->count("apply"), 2);
}

TEST_F(ShowcaseSceneDriverTest, MissingOfflineAndFailingStepsEndInTheirStatus) {
    LogCapture log;
    struct Case {
        const char* name;
        std::function<void(ShowcaseSceneDriverTest&)> arrange;
        ShowcaseSceneStatus status;
    };
    const Case cases[] = {
        {"device gone", [](ShowcaseSceneDriverTest& t) { t.gone.insert("phone"); }, ShowcaseSceneStatus::missing},
        {"environment offline", [](ShowcaseSceneDriverTest& t) { t.offline.insert("studio"); },
         ShowcaseSceneStatus::offline},
        {"renderer fails", [](ShowcaseSceneDriverTest& t) { t.backend->failing.insert("environment"); },
         ShowcaseSceneStatus::failed},
    };
    for (const Case& c : cases) {
        gone.clear();
        offline.clear();
        backend->failing.clear();
        c.arrange(*this);
        auto driver = makeDriver();
        const int shows = backend->count("apply");
        present(*driver, shotAt(0));
        EXPECT_EQ(driver->status(), c.status) << c.name;
        EXPECT_EQ(backend->count("apply"), shows) << c.name;
        // Mended, the next shot goes through.
        gone.clear();
        offline.clear();
        backend->failing.clear();
        present(*driver, shotAt(40));
        EXPECT_EQ(driver->status(), ShowcaseSceneStatus::ready) << c.name;
    }
    EXPECT_TRUE(log.contains("[showcase] scene driver: boom environment"));

    // After dispose nothing is applied and the status stays.
    auto driver = makeDriver();
    driver->dispose();
    const size_t calls = backend->calls.size();
    present(*driver, shotAt(0));
    EXPECT_EQ(driver->status(), ShowcaseSceneStatus::idle);
    EXPECT_EQ(backend->calls.size(), calls);
}

TEST_F(ShowcaseSceneDriverTest, APropWithoutAModelIsLeftOutAndItsMatrixDropped) {
    auto driver = makeDriver();
    ShowcaseShot shot = shotAt(0);
    shot.propInstances = {ShowcasePropInstance{"rock"}, ShowcasePropInstance{"ghost"}, ShowcasePropInstance{"rock"}};
    shot.renderState.props = {glm::dmat4(1.0), glm::dmat4(2.0), glm::dmat4(3.0)};
    present(*driver, shot);
    ASSERT_EQ(backend->propSets.size(), 1u);
    EXPECT_EQ(backend->propSets[0].size(), 2u);
    EXPECT_EQ(fetches["rock"], 1);  // read once, then from the cache
    EXPECT_EQ(driver->stateFor(shot).props, (std::vector<glm::dmat4>{glm::dmat4(1.0), glm::dmat4(3.0)}));

    // Turning props off clears them once.
    for (int i = 0; i < 2; ++i) present(*driver, shotAt(100 + i));
    ASSERT_EQ(backend->propSets.size(), 2u);
    EXPECT_TRUE(backend->propSets[1].empty());
}

TEST_F(ShowcaseSceneDriverTest, AnUnreadablePictureShowsTheHomeScreenUntilItIsBack) {
    auto driver = makeDriver();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    driver->setIcon(icon);
    const std::string picture = path("screen.png");
    const ShowcaseShot shot = shotAt(0, PictureScreen{picture});

    present(*driver, shot);
    EXPECT_EQ(driver->missingScreenFile().value(), picture);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(backend->count("screen 32x18 main"), 1);
    // The home screen stands in, so the icon shows at the shot's opacity.
    EXPECT_DOUBLE_EQ(driver->stateFor(shot).icon.opacity, 0.8);

    QImage photo(320, 90, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(QString::fromStdString(picture)));
    present(*driver, shotAt(40, PictureScreen{picture}));
    EXPECT_FALSE(driver->missingScreenFile().value());
    EXPECT_EQ(backend->count("pixels 160x90"), 1);
    EXPECT_DOUBLE_EQ(driver->stateFor(shot).icon.opacity, 0);
    // Unchanged, the picture is not read or sent again; back on the home screen it is repainted.
    present(*driver, shotAt(80, PictureScreen{picture}));
    EXPECT_EQ(backend->count("pixels 160x90"), 1);
    present(*driver, shotAt(120));
    EXPECT_EQ(paints, 2);
}

// The first pixel of an upload, as straight RGBA.
QColor firstPixelOf(const QByteArray& rgba) {
    const auto* bytes = reinterpret_cast<const uchar*>(rgba.constData());
    return rgba.size() < 4 ? QColor() : QColor(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string savedPicture(const std::string& path, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
    return path;
}

// A picture decodes off the UI thread while the scene keeps what it shows; one the agent replaced
// meanwhile is never uploaded.
TEST_F(ShowcaseSceneDriverTest, APictureReplacedWhileItDecodesIsNeverShown) {
    auto driver = makeDriver();
    const std::string red = savedPicture(path("red.png"), {320, 90}, Qt::red);
    const std::string green = savedPicture(path("green.png"), {320, 90}, Qt::green);
    Task<void> first = driver->present(shotAt(0, PictureScreen{red}));
    Task<void> second = driver->present(shotAt(40, PictureScreen{green}));
    settle(first);
    settle(second);
    ASSERT_EQ(backend->pixels.size(), 1u);
    EXPECT_EQ(firstPixelOf(backend->pixels[0]), QColor(Qt::green));
}

// A user saves a new screenshot over the old one: written again in place (the same inode, as an
// editor's plain save leaves it), the screen picture, the backdrop photo and a decoy picture are
// each shown again as they are now, in the live loop and in a render.
TEST_F(ShowcaseSceneDriverTest, PicturesWrittenAgainAtTheirPathsAreShownAsTheyAreNow) {
    auto driver = makeDriver();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    driver->setIcon(icon);
    const std::string screen = savedPicture(path("screen.png"), {320, 90}, Qt::red);
    const std::string photo = savedPicture(path("photo.png"), {64, 64}, Qt::red);
    const std::string decoy = savedPicture(path("Logo.png"), {20, 20}, Qt::red);
    const auto rewrite = [](const std::string& file, QSize size, QColor colour) {
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && picture.save(&out, "PNG"));
        out.close();
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino);
    };
    ShowcaseShot pictured = shotAt(0, PictureScreen{screen});
    pictured.backdropImage = photo;
    ShowcaseShot home = shotAt(0);
    home.screenLook.decoyIcons = {decoy};
    const auto decoyColour = [&] {
        const std::vector<ShowcaseDecoyPicture> decoys = showcaseDecoyPicturesOf(looks.back().decoyImages);
        return decoys.size() == 1 ? decoys[0].picture.pixelColor(10, 10) : QColor();
    };

    present(*driver, pictured);
    ASSERT_EQ(backend->pixels.size(), 1u);
    ASSERT_EQ(backend->fills.size(), 1u);
    EXPECT_EQ(firstPixelOf(backend->pixels.back()), QColor(Qt::red));
    EXPECT_EQ(backend->fills.back()->pixelColor(8, 8), QColor(Qt::red));
    rewrite(screen, {321, 90}, Qt::blue);
    rewrite(photo, {65, 64}, Qt::blue);
    present(*driver, pictured);
    ASSERT_EQ(backend->pixels.size(), 2u);
    ASSERT_EQ(backend->fills.size(), 2u);
    EXPECT_EQ(firstPixelOf(backend->pixels.back()), QColor(Qt::blue));
    EXPECT_EQ(backend->fills.back()->pixelColor(8, 8), QColor(Qt::blue));

    // A render's apply over the scene the live loop left meets the files as they are too.
    rewrite(screen, {322, 90}, Qt::green);
    rewrite(photo, {66, 64}, Qt::green);
    Task<bool> render = driver->applyScene(pictured, true);
    EXPECT_TRUE(settle(render));
    EXPECT_EQ(firstPixelOf(backend->pixels.back()), QColor(Qt::green));
    EXPECT_EQ(backend->fills.back()->pixelColor(8, 8), QColor(Qt::green));

    // Unchanged since, nothing is decoded or sent again.
    const std::size_t uploads = backend->pixels.size();
    const std::size_t fills = backend->fills.size();
    present(*driver, pictured);
    EXPECT_EQ(backend->pixels.size(), uploads);
    EXPECT_EQ(backend->fills.size(), fills);

    // The home screen is painted again for a decoy written again, and only then.
    present(*driver, home);
    EXPECT_EQ(decoyColour(), QColor(Qt::red));
    const int painted = paints;
    present(*driver, home);
    EXPECT_EQ(paints, painted);
    rewrite(decoy, {21, 20}, Qt::blue);
    present(*driver, home);
    EXPECT_EQ(paints, painted + 1);
    EXPECT_EQ(decoyColour(), QColor(Qt::blue));
}

// A render's apply lets the live loop land its picture first: its own is the one captured.
TEST_F(ShowcaseSceneDriverTest, ARendersPictureLandsAfterTheOneTheLiveLoopIsDecoding) {
    auto driver = makeDriver();
    const std::string large = savedPicture(path("large.png"), {4000, 1125}, Qt::red);
    const std::string small = savedPicture(path("small.png"), {320, 90}, Qt::green);
    Task<void> live = driver->present(shotAt(0, PictureScreen{large}));
    Task<bool> render = driver->applyScene(shotAt(0, PictureScreen{small}), true);
    EXPECT_TRUE(settle(render));
    settle(live);
    ASSERT_EQ(backend->pixels.size(), 2u);
    EXPECT_EQ(firstPixelOf(backend->pixels.back()), QColor(Qt::green));
}

TEST_F(ShowcaseSceneDriverTest, AFoldablePaintsContentAndWallpaperAndAnOpenCoverKeepsItsPicture) {
    auto driver = makeDriver();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    driver->setIcon(icon);
    ShowcaseShot closed = shotAt(0);
    closed.deviceId = "duo";
    closed.renderState.outerOn = 1;
    closed.renderState.foldAngleDeg = 0;
    present(*driver, closed);
    // Two screens, each painted as content and as wallpaper, uploaded with the wallpaper apart.
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_EQ(looks[0].layer, ShowcaseScreenLayer::content);
    EXPECT_EQ(looks[1].layer, ShowcaseScreenLayer::wallpaper);
    EXPECT_EQ(backend->count("screen 32x18 main"), 1);
    EXPECT_EQ(backend->count("screen 32x18 outer"), 1);
    EXPECT_EQ(backend->wallpapers, (std::vector<bool>{true, true}));

    // Opened: the cover screen is dark and keeps its picture while the main screen follows the look.
    ShowcaseShot open = closed;
    open.renderState.outerOn = 0;
    open.renderState.foldAngleDeg = 180;
    open.screenLook.decoyStyle = ShowcaseDecoyStyle::dark;
    present(*driver, open);
    EXPECT_EQ(backend->count("screen 32x18 main"), 2);
    EXPECT_EQ(backend->count("screen 32x18 outer"), 1);
}

// Every driver keeps what it last sent the one renderer: after another driver's scene (a headless
// one's for a preview) it sends all of its own again, its backdrop colour included.
TEST_F(ShowcaseSceneDriverTest, ADriverSendsItsSceneAgainAfterAnotherDriversScene) {
    auto live = makeDriver();
    ShowcaseShot mine = shotAt(0);
    mine.backdropColor = 0xFF7831DCu;
    present(*live, mine);
    present(*live, mine);
    const int colours = backend->count("backdropColor");
    auto preview = makeDriver();
    ShowcaseShot theirs = shotAt(0);
    theirs.backdropColor = 0xFFE8E4DCu;
    present(*preview, theirs);
    EXPECT_EQ(backend->count("backdropColor"), colours + 1);
    present(*live, mine);
    EXPECT_EQ(backend->count("backdropColor"), colours + 2);
    present(*live, mine);
    EXPECT_EQ(backend->count("backdropColor"), colours + 2) << "nothing is sent twice to a scene it holds";
}

TEST_F(ShowcaseSceneDriverTest, EnvironmentChangesResendLightsThenTheBackdropColour) {
    auto driver = makeDriver();
    present(*driver, shotAt(0));
    const auto tail = [this](size_t from) {
        return std::vector<std::string>(backend->calls.begin() + static_cast<std::ptrdiff_t>(from),
                                        backend->calls.end());
    };
    size_t from = backend->calls.size();
    ShowcaseShot turned = shotAt(0);
    turned.environmentRotationDeg = 45;
    present(*driver, turned);
    EXPECT_EQ(tail(from), (std::vector<std::string>{"environment studio", "key", "backdropColor", "apply"}));
    EXPECT_EQ(fetches["studio"], 1);  // its bytes come from the cache

    // A sky that cannot be had is remembered as applied and not asked for again.
    int skies = 0;
    ShowcaseSceneDriverOptions options;
    auto skyless = std::make_unique<ShowcaseSceneDriver>(
        [](ShowcaseCatalogEntry, QImage, ShowcaseScreenLook) -> Task<std::pair<QImage, QImage>> {
            co_return std::pair{QImage(), QImage()};
        },
        catalog,
        [this](std::string id) -> Task<ShowcaseAssetResult> {
            const std::string file = path(QString::fromStdString(id + ".bin"));
            QFile out(QString::fromStdString(file));
            if (out.open(QIODevice::WriteOnly)) out.write("x");
            co_return ShowcaseAssetResult::readyAt(file, *catalog[id]);
        },
        [&skies](std::string, std::optional<ShowcaseCatalogEntry>) -> Task<std::optional<QByteArray>> {
            ++skies;
            co_return std::nullopt;
        },
        *renderer, options);
    ShowcaseShot sky = shotAt(0);
    sky.environmentId = "dusk";
    sky.backdropMode = ShowcaseBackdropMode::environment;
    for (int i = 0; i < 3; ++i) {
        sky.timeMs = i;
        Task<void> task = skyless->present(sky);
        settle(task);
    }
    // No sky bytes from the fetch: the environment's own bytes stand in, once.
    EXPECT_EQ(skies, 1);
    EXPECT_EQ(backend->count("sky"), 1);
    EXPECT_EQ(skyless->status(), ShowcaseSceneStatus::ready);
}

TEST_F(ShowcaseSceneDriverTest, DecoyPicturesReachThePainterWithLabelsAndAMissingOneIsReported) {
    QImage wide(30, 20, QImage::Format_ARGB32);
    wide.fill(Qt::green);
    const std::string logo = path("Logo.png");
    ASSERT_TRUE(wide.save(QString::fromStdString(logo)));
    const std::string absent = path("gone.png");
    auto driver = makeDriver();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    driver->setIcon(icon);
    ShowcaseShot shot = shotAt(0);
    shot.screenLook.decoyIcons = {absent, logo};
    present(*driver, shot);
    ASSERT_EQ(looks.size(), 1u);
    const std::vector<ShowcaseDecoyPicture> decoys = showcaseDecoyPicturesOf(looks[0].decoyImages);
    ASSERT_EQ(decoys.size(), 1u);
    EXPECT_EQ(decoys[0].label, "Logo");
    EXPECT_EQ(decoys[0].picture.size(), QSize(20, 20));
    EXPECT_EQ(driver->missingScreenFile().value(), absent);
}

// Eight links to one large picture: one decode at the tile's size, one picture for all eight.
TEST_F(ShowcaseSceneDriverTest, EightDecoysOfOneFileShareOnePictureAtTheTilesSize) {
    const std::string file = savedPicture(path("large.png"), {2400, 1800}, Qt::yellow);
    ShowcaseShot shot = shotAt(0);
    for (int i = 0; i < 8; ++i) {
        const std::string link = path(QStringLiteral("link%1.png").arg(i));
        ASSERT_TRUE(QFile::link(QString::fromStdString(file), QString::fromStdString(link)));
        shot.screenLook.decoyIcons.push_back(link);
    }
    auto driver = makeDriver();
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    driver->setIcon(icon);
    const std::size_t heldBefore = PictureFileDecodes::instance().sharedCount();
    present(*driver, shot);
    EXPECT_EQ(PictureFileDecodes::instance().sharedCount(), heldBefore + 1);
    ASSERT_EQ(looks.size(), 1u);
    const std::vector<ShowcaseDecoyPicture> decoys = showcaseDecoyPicturesOf(looks[0].decoyImages);
    ASSERT_EQ(decoys.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(decoys[i].label, "link" + std::to_string(i));
        EXPECT_EQ(decoys[i].picture.size(), QSize(kShowcaseDecoyPictureEdge, kShowcaseDecoyPictureEdge));
    }
    // Another look with the same decoys takes the pictures already labelled.
    shot.screenLook.decoyStyle = ShowcaseDecoyStyle::dark;
    present(*driver, shot);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[1].decoyImages[3].constBits(), looks[0].decoyImages[3].constBits());
}

TEST_F(ShowcaseSceneDriverTest, LiveVideoAsksForAProxyOnceAndExportNever) {
    const std::string large = plainClip("large.mp4", 6144, 3456);
    const std::filesystem::path data = path("data");
    ShowcaseScreenProxies proxies(decoder, [data]() -> Task<std::filesystem::path> { co_return data; });
    auto driver = makeDriver(true, &proxies);
    const VideoScreen screen{large, 0, ShowcaseClipEnd::loop};

    Task<bool> exported = driver->applyScene(shotAt(0, screen), true);
    EXPECT_TRUE(settle(exported));
    EXPECT_EQ(proxies.transcodes(), 0);
    EXPECT_FALSE(driver->preparingScreenVideo().value());

    // The proxy may be ready before the frame is: what counts is that it was announced.
    std::vector<std::optional<std::string>> announced;
    const auto listening = driver->preparingScreenVideo().addListener(
        [&] { announced.push_back(driver->preparingScreenVideo().value()); });
    present(*driver, shotAt(100, screen));
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.front(), large);
    EXPECT_EQ(backend->count("pixels 1280x720"), 1);  // the source itself, at the live limits, meanwhile
    Task<std::optional<std::string>> ready = proxies.prepare(large);
    ASSERT_TRUE(settle(ready));
    EXPECT_FALSE(driver->preparingScreenVideo().value());
    for (int64_t t : {200, 300}) present(*driver, shotAt(t, screen));
    EXPECT_EQ(proxies.transcodes(), 1);
    // The proxy's frame at 200 ms, which 300 ms still shows.
    EXPECT_EQ(backend->count("pixels 1280x720"), 2);
    EXPECT_EQ(driver->status(), ShowcaseSceneStatus::ready);
}

TEST_F(ShowcaseSceneDriverTest, ADeviceChangeKeepsReadyWhileAnEnvironmentChangeShowsLoading) {
    auto driver = makeDriver();
    present(*driver, shotAt(0));
    ASSERT_EQ(driver->status(), ShowcaseSceneStatus::ready);
    std::vector<ShowcaseSceneStatus> seen;
    const auto subscription = driver->statusNotifier().addListener([&] { seen.push_back(driver->status()); });

    std::shared_ptr<OneShotGate> gate = backend->hold("device");
    ShowcaseShot other = shotAt(0);
    other.deviceId = "duo";
    Task<void> switching = driver->present(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(driver->status(), ShowcaseSceneStatus::ready);  // the old device stays on screen
    gate->open();
    settle(switching);
    EXPECT_TRUE(seen.empty());

    ShowcaseShot dusk = other;
    dusk.environmentId = "dusk";
    present(*driver, dusk);
    EXPECT_EQ(seen, (std::vector<ShowcaseSceneStatus>{ShowcaseSceneStatus::loading, ShowcaseSceneStatus::ready}));
}

// What may stand in the data folder by the time a checked model is read.
struct KeptModelSpoil {
    const char* what;
    std::function<std::optional<std::int64_t>(const std::string& file, std::int64_t bytes)> spoil;
    const char* refusal;
};

const KeptModelSpoil kKeptModelSpoils[] = {
    {"grown past the size it was checked at",
     [](const std::string& file, std::int64_t bytes) -> std::optional<std::int64_t> {
         std::filesystem::resize_file(file, 1 << 20);
         return bytes;
     },
     "too large: "},
    {"cut short",
     [](const std::string& file, std::int64_t bytes) -> std::optional<std::int64_t> {
         std::filesystem::resize_file(file, 3);
         return bytes;
     },
     "holds 3 bytes, not the 12 it was checked at"},
    {"past a model's cap, its size unknown",
     [](const std::string& file, std::int64_t) -> std::optional<std::int64_t> {
         std::filesystem::resize_file(file, kShowcaseMaxModelFileBytes + 1);
         return std::nullopt;
     },
     "too large: "},
    {"a pipe that nobody writes",
     [](const std::string& file, std::int64_t bytes) -> std::optional<std::int64_t> {
         std::filesystem::remove(file);
         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
         return bytes;
     },
     "not a regular file: "},
};

TEST_F(ShowcaseSceneDriverTest, AKeptModelThatIsNoLongerTheCheckedFileIsNotReadAndTheSceneKeepsItsDevice) {
    for (const KeptModelSpoil& spoil : kKeptModelSpoils) {
        SCOPED_TRACE(spoil.what);
        spoiled.clear();
        auto driver = makeDriver();
        present(*driver, shotAt(0));
        ASSERT_EQ(driver->status(), ShowcaseSceneStatus::ready);
        const int phones = backend->count("device phone");
        spoiled["duo"] = spoil.spoil;
        ShowcaseShot duo = shotAt(40);
        duo.deviceId = "duo";
        LogCapture log;
        present(*driver, duo);
        EXPECT_EQ(driver->status(), ShowcaseSceneStatus::failed);
        EXPECT_TRUE(log.contains("[showcase] scene driver: the kept asset was not read: "));
        EXPECT_TRUE(log.contains(spoil.refusal));
        EXPECT_EQ(backend->count("device duo"), 0);
        // Answered sound again, the device shows.
        spoiled.clear();
        present(*driver, duo);
        EXPECT_EQ(driver->status(), ShowcaseSceneStatus::ready);
        EXPECT_EQ(backend->count("device duo"), 1);
        EXPECT_EQ(backend->count("device phone"), phones);
        backend->calls.clear();
    }
}

// A device is read off the UI thread while the scene keeps the one it shows: one the newest live
// shot no longer names is never loaded, and a render's apply loads its own after the live loop's.
TEST_F(ShowcaseSceneDriverTest, ADeviceReadForAShotSincePassedIsNeverLoaded) {
    auto driver = makeDriver();
    present(*driver, shotAt(0));
    ShowcaseShot duo = shotAt(40);
    duo.deviceId = "duo";
    Task<void> toDuo = driver->present(duo);
    Task<void> back = driver->present(shotAt(80));
    settle(toDuo);
    settle(back);
    EXPECT_EQ(backend->count("device duo"), 0);
    EXPECT_EQ(backend->count("device phone"), 1);
    EXPECT_EQ(driver->status(), ShowcaseSceneStatus::ready);

    Task<void> live = driver->present(duo);
    Task<bool> render = driver->applyScene(shotAt(120), true);
    EXPECT_TRUE(settle(render));
    settle(live);
    EXPECT_EQ(backend->count("device duo"), 1);
    EXPECT_EQ(backend->count("device phone"), 2);
    std::vector<std::string> devices;
    for (const std::string& call : backend->calls)
        if (call.starts_with("device ")) devices.push_back(call);
    EXPECT_EQ(devices.back(), "device phone");
}

TEST_F(ShowcaseSceneDriverTest, DestroyingTheDriverMidStepStopsItsRemainingSteps) {
    auto driver = makeDriver();
    std::shared_ptr<OneShotGate> gate = backend->hold("device");
    Task<void> presenting = driver->present(shotAt(0));
    // The models are read on a worker first.
    QElapsedTimer waited;
    waited.start();
    while (backend->count("device phone") == 0 && waited.elapsed() < 10000) QCoreApplication::processEvents();
    driver.reset();
    gate->open();
    settle(presenting);
    EXPECT_EQ(backend->count("device phone"), 1);
    EXPECT_EQ(backend->count("environment studio"), 0);
    EXPECT_EQ(backend->count("apply"), 0);
}

// Home screens are drawn on another thread: one that is ready after the driver went is never
// uploaded, and the scene is ready only once the drawn screen is.
TEST_F(ShowcaseSceneDriverTest, AHomeScreenDrawnAfterTheDriverWentIsNotUploaded) {
    for (const bool disposed : {false, true}) {
        backend->calls.clear();
        paintGate = std::make_shared<OneShotGate>();
        auto driver = makeDriver();
        driver->setIcon(QImage(8, 8, QImage::Format_ARGB32));
        Task<void> presenting = driver->present(shotAt(0));
        QCoreApplication::processEvents();
        EXPECT_EQ(driver->status(), ShowcaseSceneStatus::loading) << disposed;
        if (disposed) driver->dispose();
        paintGate->open();
        settle(presenting);
        EXPECT_EQ(backend->count("screen 32x18 main"), disposed ? 0 : 1);
        EXPECT_EQ(backend->count("apply"), disposed ? 0 : 1);
        EXPECT_EQ(driver->status(), disposed ? ShowcaseSceneStatus::loading : ShowcaseSceneStatus::ready);
    }
}

}  // namespace
}  // namespace vd::test
