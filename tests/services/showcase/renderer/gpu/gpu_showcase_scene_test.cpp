// The shipped models through the GPU backend: the foldable folding, the laptop lid opening with
// its deck, a picture on the screen, picking, and the lighting operations. Frames are written
// to the temporary folder so a person can look at them.
#include "fake_showcase_backend_fixture.h"
#include "framework/logging/log_capture.h"
#include "phone_glb_fixture.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_backdrop_surround.h"
#include "services/showcase/renderer/showcase_cover_pixels.h"
#include "services/showcase/renderer/showcase_laptop_deck.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "services/showcase/scene/showcase_evaluator.h"

#include <filament/Texture.h>
#include <filament/View.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <glm/gtc/matrix_transform.hpp>

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

using test::settle;

// The default size of `render`; fixed pixel positions such as (160, 30) in the tests that use the
// default count on it.
constexpr QSize kFrame(320, 240);

QByteArray readAll(const QString& path) {
    QFile file(path);
    // Only an EXPECT, so a missing file marks the test as failed but still returns, with empty
    // bytes, and the caller goes on to load those.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray model(const std::string& id) {
    // The catalog id is also the file's name: "phone_duo" is read from phone_duo.glb in the models
    // folder.
    return readAll(test::buildPath(QStringLiteral(VD_SHOWCASE_MODELS_DIR "/") + QString::fromStdString(id) +
                                   QStringLiteral(".glb")));
}

ShowcaseUiPlane planeOf(const ShowcaseScreenGeometry& s) {
    // An origin and two full-length edges. The second edge is minus `up`, so it runs down the
    // screen in the direction picture rows run.
    return {s.at(0, 0), s.right() * s.width, -s.up * s.height};
}

ShowcaseDeviceAsset deviceAsset(const ShowcaseCatalogEntry& e) {
    // An entry with neither a full hinge setup nor a lid rig, such as a plain phone, keeps just
    // its id and bytes. A rigged entry must carry a screen, because both branches below
    // dereference it.
    ShowcaseDeviceAsset asset{.id = e.id, .modelBytes = model(e.id)};
    // Both a hinge and an inner screen are needed to count as a foldable. The node names must
    // match those in the shipped models: a fold node that is not found is logged and the device
    // then does not fold.
    if (e.hinge && e.innerScreen) {
        asset.screenNodes = {"ScreenInnerL", "ScreenInnerR"};
        asset.outerScreenNode = "ScreenOuter";
        asset.foldNode = "LeafFront";
        asset.hinge = e.hinge;
        asset.spineNode = "Spine";
        // On a foldable the catalog's `screen` is the outer one, so the inner plane comes from
        // `innerScreen` and must not be swapped with the line below.
        asset.innerUiPlane = planeOf(*e.innerScreen);
        asset.screenUiPlane = planeOf(*e.screen);
    } else if (e.lidRig) {
        asset.foldNode = "LidPivot";
        asset.laptopLid = e.lidRig;
        asset.lidScreenPlane = planeOf(*e.screen);
    }
    return asset;
}

QImage toImage(const QByteArray& rgba, QSize size) {
    // This QImage only points into `rgba`; the copy gives the result its own pixels, which
    // `render` needs because its bytes are a temporary. `rgba` must hold width x height x 4 bytes.
    return QImage(reinterpret_cast<const uchar*>(rgba.constData()), size.width(), size.height(),
                  QImage::Format_RGBA8888)
        .copy();
}

double meanDifference(const QImage& a, const QImage& b) {
    // The mean difference per colour channel in levels of 0 to 255, with alpha left out. If every
    // pixel differs by 6 in red alone, the answer is 6 / 3 = 2. The loops run over `a`, so `b`
    // must be at least as large.
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total / (a.width() * a.height() * 3.0);
}

// A picture whose top half is red and bottom half blue, with a white arrow pointing up.
QImage arrowPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    QPainter painter(&image);
    painter.fillRect(0, 0, width, height / 2, QColor(220, 30, 30));
    // The blue part takes the odd row: a height of 301 gives 150 red rows and 151 blue ones, with
    // no row left unpainted.
    painter.fillRect(0, height / 2, width, height - height / 2, QColor(30, 60, 220));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    // The whole arrow lies in the red half. At 400 x 300 its tip is at (200, 90) and its base runs
    // from (160, 135) to (240, 135), above the border at row 150.
    const QPointF tip(width / 2.0, height * 0.3);
    painter.drawPolygon(QPolygonF({tip, QPointF(width * 0.4, height * 0.45), QPointF(width * 0.6, height * 0.45)}));
    // Ends the painting before the image is handed on, so no painter is still active on it.
    painter.end();
    return image;
}

// Gives each test its own started backend with the live loop paused, and helpers that load catalog
// assets and capture frames. GoogleTest builds a new fixture per test, so nothing loaded in one
// test reaches the next.
class GpuShowcaseSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!showcaseDisplayAvailable()) GTEST_SKIP() << "needs an X display";
        catalog = ShowcaseAssetCatalog::bundledFrom(QDir(test::assetsDir()).filePath("appicon_showcase/catalog.json"));
        // The probe starts the backend, so it has to come before any other operation on it. A
        // failed ASSERT here keeps the test body from running.
        Task<ShowcaseRendererAvailability> probe = backend.probe();
        ASSERT_EQ(settle(probe), ShowcaseRendererAvailability(ShowcaseAvailable{}));
        // With the live loop paused, the pictures come from the captures the test asks for.
        backend.setLivePaused(true);
        Task<void> color = backend.setBackdrop(0xFFE8E4DCu);
        settle(color);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp has skipped, so this also runs on a backend
        // that was never probed.
        Task<void> dispose = backend.dispose();
        settle(dispose);
    }

    ShowcaseCatalogEntry entry(const std::string& id) {
        for (const ShowcaseCatalogEntry& e : catalog.devicesForEdition())
            if (e.id == id) return e;
        // An exception in a test body is reported as that test's failure, so a renamed device
        // shows up here by its id.
        throw std::runtime_error("no catalog device " + id);
    }
    void loadBackdrop() {
        // Takes the first backdrop of the catalog, which must therefore list at least one. The
        // entry is copied out, so it does not depend on the list `ofKind` answers.
        const ShowcaseCatalogEntry backdrop = catalog.ofKind(ShowcaseAssetKind::backdrop).front();
        Task<void> load = backend.loadBackdrop({.id = backdrop.id, .modelBytes = model(backdrop.id)});
        settle(load);
    }
    QByteArray environmentKtx(const std::string& id) {
        // The id appears twice in the path: an environment "x" is read from x/x_ibl.ktx.
        return readAll(test::buildPath(QStringLiteral(VD_SHOWCASE_ENV_DIR "/") + QString::fromStdString(id) + "/" +
                                       QString::fromStdString(id) + "_ibl.ktx"));
    }
    void lightWithEnvironment() {
        const ShowcaseCatalogEntry env = catalog.ofKind(ShowcaseAssetKind::environment).front();
        Task<void> lit =
            backend.setEnvironment({.id = env.id, .bytes = environmentKtx(env.id), .intensity = env.intensity});
        settle(lit);
    }
    QImage render(const ShowcaseRenderState& state, QSize size = kFrame) {
        // A capture puts the live pose back when it is done, so the state is applied first as
        // well. Without this, `foldTransformForTesting` and `pick` would answer for the state
        // applied before.
        Task<void> apply = backend.apply(state);
        settle(apply);
        Task<QByteArray> frame = backend.renderFrame(state, size);
        return toImage(settle(frame), size);
    }
    void save(const QImage& image, const QString& name) {
        const QString path = QDir::temp().filePath(name);
        // An ASSERT in a helper leaves only the helper: the test is marked failed but carries on.
        ASSERT_TRUE(image.save(path));
        std::printf("frame: %s\n", path.toStdString().c_str());
    }

    ShowcaseAssetCatalog catalog{};
    GpuShowcaseBackend backend;
};

// Draws the fold at five angles with a different picture on each screen, then checks that every
// step changes the frame and that a state with no angle looks like the fully open one.
TEST_F(GpuShowcaseSceneTest, FoldableFoldsFromShutToOpenFlat) {
    loadBackdrop();
    const ShowcaseCatalogEntry duo = entry("phone_duo");
    Task<void> load = backend.loadDevice(deviceAsset(duo));
    settle(load);
    // Set only when the fold node was found in the model, so the transforms can be dereferenced
    // further down.
    ASSERT_TRUE(backend.foldTransformForTesting());
    Task<void> screen =
        backend.setScreenTexture(arrowPicture(400, 300), std::nullopt, ShowcaseScreenSlot::main, std::nullopt);
    settle(screen);
    QImage picture(200, 300, QImage::Format_RGBA8888);
    picture.fill(QColor(230, 120, 40));
    Task<void> cover = backend.setScreenTexture(picture, std::nullopt, ShowcaseScreenSlot::outer, std::nullopt);
    settle(cover);

    ShowcaseRenderState state;
    const glm::dvec3 centre = duo.bounds->center();
    state.camera.target = centre;
    state.camera.position = centre + glm::dvec3(0.12, 0.16, 0.30);
    // No depth of field, so differences between frames come from the fold and not from blur.
    state.lens.dofScale = 0;
    std::vector<QImage> frames;
    for (double angle : {0.0, 45.0, 90.0, 135.0, 180.0}) {
        state.foldAngleDeg = angle;
        // The inner screen is dark only when shut, the outer one from 90 degrees on. At 45 degrees
        // both are lit; at 90 only the inner one is.
        state.innerOn = angle > 0 ? 1 : 0;
        state.outerOn = angle < 90 ? 1 : 0;
        frames.push_back(render(state));
        // The angle is padded to three digits, 45 giving "045", so the files sort in the order of
        // the fold.
        save(frames.back(), QStringLiteral("showcase_fold_%1.png").arg(int(angle), 3, 10, QChar('0')));
    }
    // Fully open the leaf is at rest; with no angle the foldable is drawn open too.
    const glm::dmat4 open = *backend.foldTransformForTesting();
    // `innerOn` stays 1 and `outerOn` 0 from the loop's last pass at 180 degrees, so the missing
    // angle is all that differs. The render has to come before the transform is read, because it
    // is what applies the state.
    state.foldAngleDeg.reset();
    EXPECT_LT(meanDifference(render(state), frames.back()), 1.5);
    EXPECT_EQ(*backend.foldTransformForTesting(), open);
    // Neighbours are compared, so a leaf stuck between any two angles fails and the message names
    // the step.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GT(meanDifference(frames[i], frames[i - 1]), 1.0) << i;
}

// Opens the lid through five angles with the keyboard lit, then compares the lid's transform at
// its rest angle with that of a freshly loaded model.
TEST_F(GpuShowcaseSceneTest, LaptopLidOpensAndTheDeckFollowsTheScreen) {
    loadBackdrop();
    const ShowcaseCatalogEntry laptop = entry("macbook_pro");
    Task<void> load = backend.loadDevice(deviceAsset(laptop));
    settle(load);
    // An ASSERT, since the next line dereferences the deck. There must be one instance for each
    // surface that `showcaseDeckSurfaces` lists.
    ASSERT_NE(backend.deckForTesting(), nullptr);
    EXPECT_EQ(backend.deckForTesting()->instanceCount(), showcaseDeckSurfaces().size());
    Task<void> screen =
        backend.setScreenTexture(arrowPicture(640, 400), std::nullopt, ShowcaseScreenSlot::main, std::nullopt);
    settle(screen);

    lightWithEnvironment();
    ShowcaseRenderState state;
    const glm::dvec3 centre = laptop.bounds->center();
    state.camera.target = centre;
    state.camera.position = centre + glm::dvec3(0.25, 0.30, 0.55);
    state.lens.dofScale = 0;
    state.keyboardBacklight = 1;
    std::vector<QImage> frames;
    for (double angle : {0.0, 30.0, 60.0, 110.0, 135.0}) {
        state.foldAngleDeg = angle;
        // The screen's brightness comes from the catalog's own lid rig, so it follows the angle as
        // the entry defines it.
        state.innerOn = laptop.lidRig->brightness(angle);
        frames.push_back(render(state));
        save(frames.back(), QStringLiteral("showcase_lid_%1.png").arg(int(angle), 3, 10, QChar('0')));
    }
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GT(meanDifference(frames[i], frames[i - 1]), 1.0) << i;
    // At the rest angle the lid is where the model built it.
    state.foldAngleDeg = laptop.lidRig->restAngle;
    render(state);
    // Copied before the reload, which replaces the model the transform belongs to. No state is
    // applied between the reload and the comparison.
    const glm::dmat4 rest = *backend.foldTransformForTesting();
    Task<void> reload = backend.loadDevice(deviceAsset(laptop));
    settle(reload);
    // All sixteen entries are compared, column first as glm stores them, with a small tolerance
    // because the posed matrix is computed.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR((*backend.foldTransformForTesting())[c][r], rest[c][r], 1e-5);
}

TEST_F(GpuShowcaseSceneTest, MissingScreenAndFoldNodesLeaveTheModelAsModelled) {
    // Must exist before the loads, since the messages it is asked for are logged during them.
    LogCapture log;
    Task<void> plain = backend.loadDevice({.id = "plain", .modelBytes = test::phoneGlb(), .screenNode = "Display"});
    settle(plain);
    EXPECT_TRUE(log.contains("[showcase] device plain has no \"Display\" node - screen stays as modelled"));
    EXPECT_FALSE(backend.foldTransformForTesting());

    // The fixture phone has no such node, so a hinge alone must not make it fold: the load
    // succeeds, logs the reason and leaves no fold transform.
    ShowcaseDeviceAsset folding{.id = "flat", .modelBytes = test::phoneGlb()};
    folding.foldNode = "LeafFront";
    folding.hinge = ShowcaseHinge{};
    Task<void> flat = backend.loadDevice(folding);
    settle(flat);
    EXPECT_TRUE(log.contains("[showcase] device flat has no \"LeafFront\" node - it will not fold"));
    EXPECT_FALSE(backend.foldTransformForTesting());
    ShowcaseRenderState state;
    state.foldAngleDeg = 30;
    render(state);  // nothing to fold, nothing fails

    // The bytes begin with "glTF", the mark of a binary glTF file, so a look at the first four
    // bytes alone would accept them. The load has to fail while reading the rest.
    Task<void> junk = backend.loadDevice({.id = "junk", .modelBytes = QByteArray("glTF but not really")});
    EXPECT_THROW(settle(junk), std::runtime_error);
}

// Follows one picture from its cover crop through the upload to the drawn frame, then picks at the
// screen's centre and below the phone.
TEST_F(GpuShowcaseSceneTest, PictureOnTheScreenIsUprightAtItsTextureSizeAndPicksTheScreen) {
    const ShowcaseCatalogEntry phone = entry("phone_island");
    Task<void> load = backend.loadDevice(deviceAsset(phone));
    settle(load);
    const ShowcaseScreenGeometry& screenGeometry = *phone.screen;
    // The 0.5 is width over height: a picture of 8000 x 6000 comes out as 2048 x 4096.
    const ShowcaseCoverPixels pixels = showcaseCoverPixels(arrowPicture(8000, 6000), 0.5);
    ASSERT_EQ(QSize(pixels.width, pixels.height), QSize(2048, 4096));
    Task<void> upload = backend.setScreenPixels(pixels.rgba, pixels.width, pixels.height, ShowcaseScreenSlot::main);
    settle(upload);
    filament::Texture* texture = backend.screenTextureForTesting(ShowcaseScreenSlot::main);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 2048u);
    EXPECT_EQ(texture->getHeight(), 4096u);
    // A full mip chain down to one pixel: 4096 halves twelve times to reach 1, which makes 13
    // levels.
    EXPECT_EQ(texture->getLevels(), 13u);
    // The next frame of the same size reuses the texture.
    Task<void> again = backend.setScreenPixels(pixels.rgba, pixels.width, pixels.height, ShowcaseScreenSlot::main);
    settle(again);
    // The same pointer as before shows that the second upload wrote into the existing texture.
    EXPECT_EQ(backend.screenTextureForTesting(ShowcaseScreenSlot::main), texture);
    // Bytes that do not fill the size, or a size past the GPU's limit, are refused.
    for (const QSize size : {QSize(2048, 4095), QSize(20000, 1), QSize(0, 0)}) {
        const QByteArray bytes(qsizetype(size.width()) * size.height() * 4, '\0');
        // The first case passes bytes for 4096 rows while claiming 4095, so they are 2048 x 4 =
        // 8192 too many. The other two pass exactly the bytes their size asks for, so the size
        // itself must be what is refused.
        Task<void> refused = backend.setScreenPixels(size == QSize(2048, 4095) ? pixels.rgba : bytes, size.width(),
                                                     size.height(), ShowcaseScreenSlot::main);
        EXPECT_THROW(settle(refused), std::invalid_argument);
    }

    // Straight on, the screen fills the middle of a portrait frame.
    ShowcaseRenderState state;
    const glm::dvec3 centre = screenGeometry.center;
    state.camera.target = centre;
    state.camera.position = centre + screenGeometry.normal * 0.40;
    state.lens.dofScale = 0;
    const QSize portrait(240, 400);
    // `pick` takes its point in the live texture, so that gets the size of the captured frame;
    // otherwise (120, 200) would not be the middle of both.
    Task<int> attach = backend.attachTexture(QSizeF(portrait));
    settle(attach);
    const QImage frame = render(state, portrait);
    save(frame, QStringLiteral("showcase_screen_picture.png"));
    // Rows 160 and 240 lie 40 either side of the middle. Column 70 is near the screen's left edge,
    // off the white arrow, whose red and blue are equal and would fail both checks.
    const QRgb above = frame.pixel(70, 200 - 40);
    const QRgb below = frame.pixel(70, 200 + 40);
    EXPECT_GT(qRed(above), qBlue(above) + 60) << "the picture's top is not at the screen's top";
    EXPECT_GT(qBlue(below), qRed(below) + 60);
    // Undistorted: the red/blue border runs level across the screen.
    int borderLeft = -1, borderRight = -1;
    for (int y = 120; y < 280; ++y) {
        // Keeps the first row where blue outweighs red, in two columns 20 either side of the
        // middle. If no border is found both stay at -1, which passes the level check but fails
        // the one against row 200.
        if (borderLeft < 0 && qBlue(frame.pixel(100, y)) > qRed(frame.pixel(100, y))) borderLeft = y;
        if (borderRight < 0 && qBlue(frame.pixel(140, y)) > qRed(frame.pixel(140, y))) borderRight = y;
    }
    EXPECT_NEAR(borderLeft, borderRight, 1);
    EXPECT_NEAR(borderLeft, 200, 3);

    // The screen centre picks the screen at the camera's distance; below the phone, with no
    // backdrop, there is nothing.
    Task<std::optional<ShowcasePick>> onScreen = backend.pick(QPointF(120, 200));
    const std::optional<ShowcasePick> hit = settle(onScreen);
    ASSERT_TRUE(hit);
    // The camera stands 0.40 from the screen's centre along its normal, so the ray through the
    // middle has just that length.
    EXPECT_NEAR(hit->distanceM, 0.40, 0.01);
    Task<std::optional<ShowcasePick>> onFloor = backend.pick(QPointF(120, 395));
    EXPECT_FALSE(settle(onFloor));
}

// Changes the lighting one operation at a time on one scene. The steps build on each other, so
// their order matters: `plain` must be drawn before any environment is set, and `withLight` before
// the intensity is halved.
TEST_F(GpuShowcaseSceneTest, EnvironmentSkyLightsAndGradeChangeThePicture) {
    loadBackdrop();
    const ShowcaseCatalogEntry phone = entry("phone_island");
    Task<void> load = backend.loadDevice(deviceAsset(phone));
    settle(load);
    ShowcaseRenderState state;
    state.camera.target = phone.bounds->center();
    state.camera.position = phone.bounds->center() + glm::dvec3(0.15, 0.08, 0.40);
    state.lens.dofScale = 0;
    const QImage plain = render(state);

    const ShowcaseCatalogEntry env = catalog.ofKind(ShowcaseAssetKind::environment).front();
    const QByteArray ktx = environmentKtx(env.id);
    Task<void> lit = backend.setEnvironment(
        {.id = env.id, .bytes = ktx, .intensity = env.intensity, .rotation = 0.5, .backdropGain = 2});
    settle(lit);
    const QImage withLight = render(state);
    save(withLight, QStringLiteral("showcase_environment.png"));
    EXPECT_GT(meanDifference(withLight, plain), 2.0);
    EXPECT_EQ(backend.backdropGainForTesting(), 2.0);

    // A new rotation or intensity keeps the loaded lighting; a gain of 0 or below counts as 1.
    const filament::IndirectLight* loaded = backend.indirectLightForTesting();
    Task<void> turned = backend.setEnvironment(
        {.id = env.id, .bytes = ktx, .intensity = env.intensity / 2, .rotation = 1.5, .backdropGain = 0});
    settle(turned);
    EXPECT_EQ(backend.indirectLightForTesting(), loaded);
    EXPECT_EQ(backend.backdropGainForTesting(), 1.0);
    // Half the intensity and another rotation may change the picture; the wide limit only catches
    // one that has gone altogether wrong.
    EXPECT_LT(meanDifference(render(state), withLight), 40.0);
    Task<void> other = backend.setEnvironment({.id = "other", .bytes = ktx, .intensity = env.intensity});
    settle(other);
    // Only its presence is checked: a newly built light may land at the freed address of the old
    // one, so comparing it with `loaded` would prove nothing.
    EXPECT_NE(backend.indirectLightForTesting(), nullptr);
    // Broken bytes fail the change with the renderer's error.
    Task<void> broken = backend.setEnvironment({.id = "broken", .bytes = ktx.left(100)});
    EXPECT_THROW(settle(broken), std::runtime_error);

    // One lamp at (0.3, 0.3, 0.3) aimed back at the origin, as -0.57 is about -1/√3 on each axis,
    // and two left at their defaults, which still count towards the three.
    Task<void> accents = backend.setAccentLights({{.position = {0.3, 0.3, 0.3},
                                                   .direction = {-0.57, -0.57, -0.57},
                                                   .intensity = 200000,
                                                   .coneDeg = 30,
                                                   .color = 0xFFFF3030u},
                                                  {},
                                                  {}});
    settle(accents);
    EXPECT_EQ(backend.accentLightCountForTesting(), 3);
    // The list replaces the earlier one: the count falls from three to one rather than rising to
    // four.
    Task<void> one = backend.setAccentLights({{.position = {0.3, 0.3, 0.3},
                                               .direction = {-0.57, -0.57, -0.57},
                                               .intensity = 200000,
                                               .coneDeg = 30,
                                               .color = 0xFFFF3030u}});
    settle(one);
    EXPECT_EQ(backend.accentLightCountForTesting(), 1);

    Task<void> grade =
        backend.setColorGrade(ShowcaseGrade{}.copyWith(ShowcaseToneMapper::agx, 1.0, std::nullopt, std::nullopt,
                                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.8));
    settle(grade);
    // Read before the same grade is set again; an equal pointer afterwards shows that an unchanged
    // grade does not build a new colour grading.
    const filament::ColorGrading* grading = backend.viewerForTesting()->view().getColorGrading();
    Task<void> same =
        backend.setColorGrade(ShowcaseGrade{}.copyWith(ShowcaseToneMapper::agx, 1.0, std::nullopt, std::nullopt,
                                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.8));
    settle(same);
    EXPECT_EQ(backend.viewerForTesting()->view().getColorGrading(), grading);
    const QImage graded = render(state);
    save(graded, QStringLiteral("showcase_graded.png"));
    EXPECT_GT(meanDifference(graded, withLight), 2.0);

    // A sky takes the backdrop out of the scene; clearing it brings the backdrop back.
    // The lighting cube doubles as a (blurry) sky.
    Task<void> showSky = backend.setEnvironmentBackground(ktx);
    settle(showSky);
    EXPECT_FALSE(backend.backdropInSceneForTesting());
    save(render(state), QStringLiteral("showcase_sky.png"));
    // An empty optional is what clears the sky; the backdrop returns without being loaded again.
    Task<void> noSky = backend.setEnvironmentBackground(std::nullopt);
    settle(noSky);
    EXPECT_TRUE(backend.backdropInSceneForTesting());
}

// Share of pixels in the rectangle that are clearly red.
double redShare(const QImage& image, QRect area) {
    int red = 0;
    // QRect's `bottom` and `right` are the last row and column inside it, hence `<=`. An area of
    // (70, 300, 25, 20) covers columns 70 to 94 and rows 300 to 319, 500 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Wide limits, so the icon's (230, 20, 20) still counts after lighting and tone
            // mapping, while the grey home screen fails on green and blue.
            red += qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90 ? 1 : 0;
        }
    return double(red) / (area.width() * area.height());
}

TEST_F(GpuShowcaseSceneTest, HomeScreenIconShowsInItsSlotUntilAPictureReplacesTheScreen) {
    const ShowcaseCatalogEntry phone = entry("phone_island");
    Task<void> load = backend.loadDevice(deviceAsset(phone));
    settle(load);
    QImage home(300, 650, QImage::Format_RGBA8888);
    home.fill(QColor(200, 200, 205));
    // The dock slot: the lower left of the screen.
    const ShowcaseIconSlots iconSlots{.dock = ShowcaseSlotRect{0.1, 0.8, 0.35, 0.92}};
    Task<void> screen = backend.setScreenTexture(home, iconSlots, ShowcaseScreenSlot::main, std::nullopt);
    settle(screen);
    QImage icon(1024, 1024, QImage::Format_RGBA8888);
    icon.fill(QColor(230, 20, 20));
    Task<void> setIcon = backend.setIconTexture(icon);
    settle(setIcon);
    ASSERT_NE(backend.iconTextureForTesting(), nullptr);
    // The icon gets a border of 8 pixels on each side: 1024 + 2 x 8 = 1040. The pad is that border
    // as a share of the whole, 8 / 1040, and halving 1040 down to 1 takes ten steps, so there are
    // 11 levels.
    EXPECT_EQ(backend.iconTextureForTesting()->getWidth(), 1040u);
    EXPECT_EQ(backend.iconTextureForTesting()->getLevels(), 11u);
    EXPECT_DOUBLE_EQ(backend.iconPadForTesting(), 8.0 / 1040.0);

    ShowcaseRenderState state;
    state.camera.target = phone.screen->center;
    state.camera.position = phone.screen->center + phone.screen->normal * 0.40;
    state.lens.dofScale = 0;
    const QSize portrait(240, 400);
    Task<int> attach = backend.attachTexture(QSizeF(portrait));
    settle(attach);
    const QImage withIcon = render(state, portrait);
    save(withIcon, QStringLiteral("showcase_home_icon.png"));
    // The screen spans roughly x 50..190, y 50..350 of this frame: the dock slot is low left.
    const QRect dock(70, 300, 25, 20);
    EXPECT_GT(redShare(withIcon, dock), 0.5);
    // The upper right of the screen has no slot, so an icon stretched over the whole screen would
    // fail here.
    EXPECT_LT(redShare(withIcon, QRect(150, 100, 20, 20)), 0.05);

    // A picture carries no floating icon, also on the frames after it.
    const QByteArray grey(64 * 128 * 4, char(180));
    Task<void> pixels = backend.setScreenPixels(grey, 64, 128, ShowcaseScreenSlot::main);
    settle(pixels);
    EXPECT_LT(redShare(render(state, portrait), dock), 0.05);
}

TEST_F(GpuShowcaseSceneTest, PropsKeepTheirSlotsWhenOneFailsAndFillsSurviveABackdropReload) {
    const QByteArray prop = model("prop_sphere");
    // The broken model sits in the middle so that a shifted list would show. The call itself
    // succeeds, and its slot stays in place, marked as not loaded.
    Task<void> props = backend.setProps({ShowcasePropModel{.id = "a", .modelBytes = prop},
                                         ShowcasePropModel{.id = "broken", .modelBytes = QByteArray("not a model")},
                                         ShowcasePropModel{.id = "c", .modelBytes = prop}});
    settle(props);
    EXPECT_EQ(backend.propsLoadedForTesting(), (std::vector<bool>{true, false, true}));

    Task<void> noProps = backend.setProps({});
    settle(noProps);

    // The cyclorama draws with the backdrop material from its load on, tinted or filled.
    loadBackdrop();
    // Remembered so the checks after the fill, the reload and the clearing can show that the
    // cyclorama still uses this very instance.
    filament::MaterialInstance* backdrop = backend.cycloramaMaterialForTesting();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop, backend.fillMaterialForTesting());
    QImage fill(256, 144, QImage::Format_RGBA8888);
    fill.fill(QColor(20, 160, 90));
    Task<void> setFill = backend.setBackdropFill(fill);
    settle(setFill);
    // Loads the backdrop a second time with the fill set. The picture drawn next shows whether the
    // new model still carries it.
    loadBackdrop();
    EXPECT_EQ(backend.cycloramaMaterialForTesting(), backdrop);
    ShowcaseRenderState state;
    state.camera.position = {0.3, 0.25, 1.2};
    state.camera.target = {0, 0.1, 0};
    state.lens.dofScale = 0;
    const QImage filled = render(state);
    save(filled, QStringLiteral("showcase_backdrop_fill.png"));
    // The middle column near the top of the 320 x 240 frame, where the backdrop's wall is seen.
    // The fill's green of 160 stands far above its red of 20.
    const QRgb wall = filled.pixel(160, 30);
    EXPECT_GT(qGreen(wall), qRed(wall) + 30);
    Task<void> clear = backend.setBackdropFill(std::nullopt);
    settle(clear);
    EXPECT_EQ(backend.cycloramaMaterialForTesting(), backdrop);
    // Without the fill the colour from SetUp shows again. Its bytes E8, E4 and DC are nearly
    // equal, so red and green must lie close together.
    const QRgb tinted = render(state).pixel(160, 30);
    EXPECT_LT(std::abs(qGreen(tinted) - qRed(tinted)), 20) << "the fill's green is gone";
}

// The largest step of any channel between two neighbouring pixels of `frame` within `area`: a
// seam is a step, while the light's fall across a surface is gradual. The frame is averaged over
// 4 x 4 pixels first, as the eye does the grain of ambient occlusion and dithering.
int largestStep(const QImage& full, const QRect& fullArea) {
    const QImage frame = full.scaled(full.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaled along with the frame. A 320 x 180 frame becomes 80 x 45, and an area starting at
    // column 176 and 144 wide becomes columns 44 to 79. Corners and sizes that divide by 4 keep
    // the area exact.
    const QRect area(fullArea.topLeft() / 4, fullArea.size() / 4);
    int step = 0;
    const auto apart = [](QRgb p, QRgb q) {
        // The largest channel rather than the sum, so a limit of 8 means 8 levels in any one
        // colour.
        return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    };
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // The last column and row have no partner inside the area, so the comparison neither
            // reads past the frame nor crosses into the part left out.
            if (x < area.right()) step = std::max(step, apart(frame.pixel(x, y), frame.pixel(x + 1, y)));
            if (y < area.bottom()) step = std::max(step, apart(frame.pixel(x, y), frame.pixel(x, y + 1)));
        }
    return step;
}

// A colour or a picture backdrop is one continuous surface, lit as it is, whatever the camera:
// turned 50 degrees either way so the sweep ends beside the frame, past its sides, behind its
// wall, looking out of its open front or straight up, from as far and as wide as a camera may be.
// Neither shows a step where the sweep bends or ends; a picture shows as itself, cut to the frame
// as the frame is; a sky takes the backdrop out.
TEST_F(GpuShowcaseSceneTest, AColourOrPictureBackdropIsOneContinuousSurfaceAtEveryCamera) {
    loadBackdrop();
    lightWithEnvironment();
    struct Camera {
        const char* what;
        glm::dvec3 position;
        glm::dvec3 target;
        double focalMm;
    };
    const glm::dvec3 dock{0, -0.05, 0.004};
    const auto orbit = [&](double yawDeg) {
        // A point 0.3 from `dock` at a fixed pitch. The negative pitch puts the camera below it,
        // looking slightly up: a yaw of 0 gives about (0, -0.123, 0.295).
        const double yaw = glm::radians(yawDeg), pitch = glm::radians(-14.0);
        return dock + 0.3 * glm::dvec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    };
    // The upward view aims 0.01 off the vertical, because a camera looking exactly along its up
    // axis has no defined sideways direction.
    const std::vector<Camera> cameras = {
        {"turned -50 degrees", orbit(-50), dock, 35},
        {"straight on", orbit(0), dock, 35},
        {"turned +50 degrees", orbit(50), dock, 35},
        {"from the side, far and wide", {10, 0.05, 0}, {0, 0.05, 0}, 10},
        {"behind the wall", {0, 3, -10}, {0, 0, 0}, 10},
        {"out of the open front", {0, 0.2, -0.5}, {0, 0.2, 5}, 10},
        {"straight up", {0.1, 0.05, 0}, {0.1, 5, 0.01}, 10},
    };
    QImage picture(256, 144, QImage::Format_RGBA8888);
    picture.fill(QColor(220, 30, 30));
    // The painter is a temporary that ends with this statement, so the picture is no longer being
    // painted on when it is passed to the backend. Columns 128 to 255 turn blue and the rest stay
    // red.
    QPainter(&picture).fillRect(128, 0, 128, 144, QColor(30, 60, 220));
    const QSize size(320, 180);
    // Each half of the frame, clear of the picture's own edge between them.
    const QRect left(0, 0, size.width() / 2 - 16, size.height());
    const QRect right(size.width() / 2 + 16, 0, size.width() / 2 - 16, size.height());
    for (const bool withPicture : {false, true}) {
        Task<void> colour = backend.setBackdrop(0xFF4A86C8u);
        settle(colour);
        // Both rounds set the fill explicitly; the colour round passes an empty optional, which
        // clears it.
        Task<void> fill = backend.setBackdropFill(withPicture ? std::optional<QImage>(picture) : std::nullopt);
        settle(fill);
        for (const Camera& c : cameras) {
            SCOPED_TRACE(std::string(withPicture ? "picture, " : "colour, ") + c.what);
            ShowcaseRenderState state;
            state.camera = ShowcaseCamera{c.position, c.target, 0, c.focalMm};
            state.lens.dofScale = 0;
            const QImage frame = render(state, size);
            // The file number is the camera's place in the list, found by pointer difference, so
            // `c` must stay a reference into `cameras`.
            save(frame, QStringLiteral("showcase_backdrop_%1_%2.png")
                            .arg(withPicture ? "picture" : "colour")
                            .arg(&c - cameras.data()));
            // The lit backdrop's own grain stays under 8 levels; where the sweep ended it stepped
            // by 13 to 54.
            EXPECT_LE(largestStep(frame, left), 8);
            EXPECT_LE(largestStep(frame, right), 8);
            if (!withPicture) continue;
            // Eight pixels in from either side at mid height, (8, 90) and (312, 90). Red must stay
            // on the left for every camera, also from behind the wall, since the picture is fixed
            // to the frame and not to the sweep.
            const QRgb l = frame.pixel(8, size.height() / 2), r = frame.pixel(size.width() - 8, size.height() / 2);
            EXPECT_GT(qRed(l), qBlue(l)) << "the picture's left half on the frame's left";
            EXPECT_GT(qBlue(r), qRed(r));
        }
        ASSERT_NE(backend.surroundForTesting(), nullptr);
        EXPECT_TRUE(backend.surroundForTesting()->inScene());
    }
    Task<void> sky = backend.setEnvironmentBackground(environmentKtx(catalog.ofKind(ShowcaseAssetKind::environment).front().id));
    settle(sky);
    EXPECT_FALSE(backend.surroundForTesting()->inScene()) << "a sky takes the backdrop out";
}

// Recolours two deck nodes and names one that does not exist, then looks for more red in the frame
// than before.
TEST_F(GpuShowcaseSceneTest, LaptopFinishGoesToTheDeckForDeckNodes) {
    lightWithEnvironment();
    const ShowcaseCatalogEntry laptop = entry("macbook_pro");
    Task<void> load = backend.loadDevice(deviceAsset(laptop));
    settle(load);
    ShowcaseRenderState state;
    state.camera.target = laptop.bounds->center();
    // High above and in front, so that the deck fills much of the view.
    state.camera.position = laptop.bounds->center() + glm::dvec3(0.0, 0.35, 0.35);
    state.lens.dofScale = 0;
    // Taken before the finish, as the measure of how much red the scene shows by itself.
    const QImage silver = render(state);
    // The unknown node must be passed over: the call has to succeed and the two real nodes still
    // take their red.
    Task<void> finish = backend.setFinish({.id = "red",
                                           .surfaces = {{"Base", {0xFFD02020u, 0.5, 0.0}},
                                                        {"BasePolish", {0xFFD02020u, 0.5, 0.0}},
                                                        {"NoSuchNode", {0xFF00FF00u, 0.5, 0.0}}}});
    settle(finish);
    const QImage red = render(state);
    save(red, QStringLiteral("showcase_laptop_finish.png"));
    const QRect whole(QPoint(0, 0), kFrame);
    // A gain of 0.03 is about 2300 of the frame's 76800 pixels, more than stray red reflections
    // should add.
    EXPECT_GT(redShare(red, whole), redShare(silver, whole) + 0.03);
}

// At rest, judged from its own triangles as the scene poses them, each device of the catalog stands
// where its rest pose puts it, or on the floor when its model would reach into it: phones and the
// foldable float, the laptop and the tablets stand on the floor.
TEST_F(GpuShowcaseSceneTest, EveryDeviceRestsOnTheFloorOrWhereItsRestPosePutsIt) {
    // One floor height is worked out from the whole catalog and used for every device in the loop.
    const std::optional<double> floorY = showcaseFloorYOf(catalog.entries());
    ASSERT_TRUE(floorY);
    for (const ShowcaseCatalogEntry& device : catalog.devicesForEdition()) {
        SCOPED_TRACE(device.id);
        Task<void> load = backend.loadDevice(deviceAsset(device));
        settle(load);
        const ShowcasePoseKey rest = showcaseRestPose(&device, floorY);
        ShowcaseTimeline timeline;
        timeline.settings = timeline.settings.copyWith({.deviceId = device.id});
        // A rest pose equal to the default gets no key, so such a device is evaluated from a
        // timeline without device keys.
        if (!(rest == ShowcasePoseKey{})) timeline.device = {{0, rest, ShowcaseEasing::ease()}};
        const ShowcaseStage stage = showcaseStageInCatalog(catalog.entries(), device, {});
        // Goes through the evaluator, so the test covers the pose a real timeline gives at time 0
        // and not one set by hand.
        Task<void> apply = backend.apply(evaluateShowcase(timeline, 0, stage).renderState);
        settle(apply);
        const std::optional<ShowcaseBounds> box = backend.deviceBoundsForTesting();
        ASSERT_TRUE(box);
        // The lowest point is the model's own minimum lifted by the rest pose, but never below the
        // floor. With a lift of 0.10 and a minimum of -0.07 it is 0.03; were the floor at 0.05,
        // the device would have to stand at 0.05.
        EXPECT_NEAR(box->min.y, std::max(rest.y + device.bounds->min.y, *floorY), 1e-3);
    }
}

}  // namespace
}  // namespace vd
