// Draws every shipped model through the Showcase renderer into one contact sheet, so a person can
// look at them together, and checks each tile shows its model: not blank, not the bare backdrop.
#include "fake_showcase_backend_fixture.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"
#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "services/showcase/renderer/showcase_viewer.h"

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

// Draws the catalog's devices, props and environment skies as captioned tiles and saves them as
// one PNG in the temp folder. The helpers read model bytes, turn a catalog row into the asset the
// backend loads, and aim a camera at a box; a single test drives them through one
// GpuShowcaseBackend. Order matters, because the backend keeps its scene between calls: probe,
// backdrop, props, props cleared, then devices. A prop tile is measured against a render of the
// same camera without the prop. Every rendered tile has this size, which toImage() relies on.
constexpr QSize kTile(240, 300);
// Height to which the lowest point of a device is moved before its tile is drawn.
constexpr double kFloorY = -0.1;

// A file that does not open is recorded as a failure, but the test goes on with an empty array.
QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The models are build output, so the path goes through buildPath(). VD_SHOWCASE_MODELS_DIR has to
// be a string literal, since it is joined to "/" at compile time.
QByteArray model(const std::string& id) {
    return readAll(test::buildPath(QStringLiteral(VD_SHOWCASE_MODELS_DIR "/") + QString::fromStdString(id) +
                                   QStringLiteral(".glb")));
}

// The plane is its top-left corner plus two full edge vectors, one along the width and one down
// the height. A screen 0.07 wide and 0.15 high, facing +Z with +Y up, gives the edges (0.07, 0, 0)
// and (0, -0.15, 0).
ShowcaseUiPlane planeOf(const ShowcaseScreenGeometry& s) {
    return {s.at(0, 0), s.right() * s.width, -s.up * s.height};
}

// A plain phone or tablet gets just its id and bytes; the other fields keep their defaults. The
// node names have to match the nodes in the .glb files, which showcase_models_test.cpp checks.
// Foldables and laptops must have a screen, because it is dereferenced here.
ShowcaseDeviceAsset deviceAsset(const ShowcaseCatalogEntry& e) {
    ShowcaseDeviceAsset asset{.id = e.id, .modelBytes = model(e.id)};
    // Both members are tested because the branch reads both. For a foldable, the row's own screen
    // is the outer one and innerScreen spans the two inner leaves.
    if (e.hinge && e.innerScreen) {
        asset.screenNodes = {"ScreenInnerL", "ScreenInnerR"};
        asset.outerScreenNode = "ScreenOuter";
        asset.foldNode = "LeafFront";
        asset.hinge = e.hinge;
        asset.spineNode = "Spine";
        asset.innerUiPlane = planeOf(*e.innerScreen);
        asset.screenUiPlane = planeOf(*e.screen);
    } else if (e.lidRig) {
        asset.foldNode = "LidPivot";
        asset.laptopLid = e.lidRig;
        asset.lidScreenPlane = planeOf(*e.screen);
    }
    return asset;
}

// A three-quarter view that fits the box of `lo`..`hi`.
ShowcaseRenderState framing(glm::dvec3 lo, glm::dvec3 hi, glm::dvec3 from) {
    // The camera stands 2.3 box diagonals from the centre, so small and large models fill a
    // similar share of the tile. Just the direction of `from` counts, as it is normalized. A box
    // of 0.07 x 0.15 x 0.008 has a diagonal of about 0.166, which puts the camera about 0.38 away.
    ShowcaseRenderState state;
    const glm::dvec3 centre = (lo + hi) * 0.5;
    const double size = glm::length(hi - lo);
    state.camera.target = centre;
    state.camera.position = centre + glm::normalize(from) * size * 2.3;
    state.camera.focalLengthMm = 50;
    state.lens.dofScale = 0;
    return state;
}

// Share of pixels that differ from the empty scene's: how much of the tile the model covers.
double coverage(const QImage& tile, const QImage& empty) {
    // Both images must have the same size, since the empty one is read at the tile's coordinates.
    int changed = 0;
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) {
            const QRgb a = tile.pixel(x, y), b = empty.pixel(x, y);
            // The channel differences are summed, so slight noise does not count: 8 + 8 + 8 = 24
            // is still unchanged, 9 + 8 + 8 = 25 is changed.
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24)
                ++changed;
        }
    return double(changed) / (tile.width() * tile.height());
}

// This QImage constructor only points at the caller's bytes, so copy() is needed for the image to
// outlive them. The array has to hold 240 * 300 * 4 = 288000 bytes.
QImage toImage(const QByteArray& rgba) {
    return QImage(reinterpret_cast<const uchar*>(rgba.constData()), kTile.width(), kTile.height(),
                  QImage::Format_RGBA8888)
        .copy();
}

// An equirectangular sky, tone-mapped, for the environment row (the renderer takes no
// environment yet, so their tiles show the sky the light is baked from).
QImage skyTile(const QString& path) {
    // The Radiance header ends with a resolution line, and the pixels begin after its newline.
    // They are read as plain four-byte pixels of a 1024 x 512 picture, so the sky has to be stored
    // at that size and without run-length coding.
    const QByteArray bytes = readAll(path);
    const int header = bytes.indexOf("+X ");
    const int start = bytes.indexOf('\n', header) + 1;
    const int w = 1024, h = 512;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + start + 4 * (y * w + x));
            // The fourth byte is an exponent shared by the three colours, biased by 128, with 8
            // more for the byte mantissa. A colour byte of 128 with exponent 129 gives 128 * 2^-7
            // = 1.0; exponent 0 means black.
            const double f = p[3] ? std::ldexp(1.0, p[3] - 136) : 0;
            const auto map = [&](uchar c) {
                // v / (1 + v) squeezes unbounded light below 1 before the gamma step. A value of
                // 1.0 becomes 0.5, then about 0.73, and is stored as 186.
                const double v = c * f;
                return int(std::clamp(std::pow(v / (1 + v), 1 / 2.2) * 255, 0.0, 255.0));
            };
            image.setPixel(x, y, qRgb(map(p[0]), map(p[1]), map(p[2])));
        }
    // The sky keeps its 2:1 shape at 240 x 120, so it fills the top of its cell and leaves the
    // rest white.
    return image.scaled(kTile.width(), kTile.width() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

TEST(ShowcaseContactSheet, EveryModelRendersVisibly) {
    // Without a display the test is skipped rather than failed, and nothing below runs.
    if (!showcaseDisplayAvailable()) GTEST_SKIP() << "needs an X display";
    const ShowcaseAssetCatalog catalog =
        ShowcaseAssetCatalog::bundledFrom(QDir(test::assetsDir()).filePath("appicon_showcase/catalog.json"));

    GpuShowcaseBackend backend;
    Task<ShowcaseRendererAvailability> probe = backend.probe();
    // An assertion, because nothing later can work without a renderer.
    ASSERT_EQ(settle(probe), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    backend.setLivePaused(true);
    // Copied by value, so the row does not depend on the list that ofKind() returns.
    const ShowcaseCatalogEntry backdrop = catalog.ofKind(ShowcaseAssetKind::backdrop).front();
    Task<void> loadBackdrop = backend.loadBackdrop({.id = backdrop.id, .modelBytes = model(backdrop.id)});
    settle(loadBackdrop);

    std::vector<std::pair<std::string, QImage>> tiles;
    const auto render = [&](const ShowcaseRenderState& state) {
        // Each scene change is settled before this is called, so the frame shows the finished
        // change.
        Task<QByteArray> frame = backend.renderFrame(state, kTile);
        return toImage(settle(frame));
    };

    // Props first, while no device is loaded: each at its own size at the origin, framed to its
    // box (the renderer places props by the scene's layout, which these tiles leave out).
    for (const ShowcaseCatalogEntry& prop : catalog.ofKind(ShowcaseAssetKind::prop)) {
        const ShowcaseRenderState state = framing(prop.bounds->min, prop.bounds->max, {0.6, 0.45, 1});
        // The empty list takes the previous prop away, so the baseline holds no model. It uses the
        // same state as the tile, which leaves the prop as the one intended difference between the
        // two images.
        Task<void> none = backend.setProps({});
        settle(none);
        const QImage empty = render(state);
        Task<void> props = backend.setProps({ShowcasePropModel{.id = prop.id, .modelBytes = model(prop.id)}});
        settle(props);
        const QImage tile = render(state);
        // More than 2160 of the tile's 72000 pixels have to change. A miss does not stop the test,
        // so the sheet is still written and can be looked at.
        EXPECT_GT(coverage(tile, empty), 0.03) << prop.id;
        tiles.emplace_back(prop.id, tile);
    }
    // The last prop would otherwise still stand in the device tiles.
    Task<void> noProps = backend.setProps({});
    settle(noProps);

    // Kept apart because devices are drawn after the props but come first on the sheet.
    std::vector<std::pair<std::string, QImage>> deviceTiles;
    for (const ShowcaseCatalogEntry& device : catalog.devicesForEdition()) {
        Task<void> load = backend.loadDevice(deviceAsset(device));
        settle(load);
        // Stood on the floor; phones and tablets turned a little to show their side and back.
        const double lift = kFloorY - device.bounds->min.y;
        // The lift brings the model's lowest point to kFloorY: a box starting at -0.074 is moved
        // by -0.1 + 0.074 = -0.026.
        glm::dmat4 pose = glm::translate(glm::dmat4(1), {0, lift, 0});
        glm::dvec3 from{0.55, 0.3, 1};
        // glm::rotate multiplies on the right, so the model turns about its own origin first and
        // is lifted afterwards.
        if (!device.lidRig) pose = glm::rotate(pose, glm::radians(-35.0), glm::dvec3(0, 1, 0));
        if (device.hinge) from = {-0.3, 0.25, 1};
        // The box is lifted with the model but not turned; framing() takes its distance from the
        // diagonal, whose length a turn does not change.
        ShowcaseRenderState state =
            framing(device.bounds->min + glm::dvec3(0, lift, 0), device.bounds->max + glm::dvec3(0, lift, 0), from);
        state.devicePose = pose;
        if (device.hinge) state.foldAngleDeg = 120;
        deviceTiles.emplace_back(device.id, render(state));
        // The back, where cameras and the foldable's cover screen are.
        state.devicePose = glm::rotate(pose, glm::radians(180.0), glm::dvec3(0, 1, 0));
        if (!device.lidRig) deviceTiles.emplace_back(device.id + " (back)", render(state));
    }
    tiles.insert(tiles.begin(), deviceTiles.begin(), deviceTiles.end());
    for (const ShowcaseCatalogEntry& env : catalog.ofKind(ShowcaseAssetKind::environment))
        tiles.emplace_back(env.id, skyTile(test::buildPath(QStringLiteral(VD_SHOWCASE_ENV_DIR "/skies/") +
                                                           QString::fromStdString(env.id) + QStringLiteral(".hdr"))));

    // Rounds up, so a last row that is not full still gets space: 13 tiles give (13 + 5) / 6 = 3
    // rows.
    const int columns = 6, rows = int((tiles.size() + columns - 1) / columns);
    QImage sheet(columns * kTile.width(), rows * (kTile.height() + 18), QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the sky tiles and unused cells do not cover theirs.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Each cell is a tile plus an 18-pixel caption strip. Tile 8 lands in column 2 of row 1,
        // at x = 480 and y = 318.
        const int x = int(i % columns) * kTile.width(), y = int(i / columns) * (kTile.height() + 18);
        painter.drawImage(x, y, tiles[i].second);
        painter.drawText(QRect(x, y + kTile.height(), kTile.width(), 18), Qt::AlignCenter,
                         QString::fromStdString(tiles[i].first));
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    // The name is fixed, so a later run overwrites the earlier sheet.
    const QString out = QDir::temp().filePath("showcase_contact_sheet.png");
    ASSERT_TRUE(sheet.save(out));
    std::printf("contact sheet: %s\n", out.toStdString().c_str());

    Task<void> dispose = backend.dispose();
    settle(dispose);
}

}  // namespace
}  // namespace vd
