// Restoring the saved window frame: clamping, centring, the zoom decision and reading the
// keys from the preference file.
#include "runner/window_placement.h"
#include "runner/main_host_window.h"

#include "framework/channels/binary_messenger.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/prefs/settings_preference_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace vd {
namespace {

// Stands in for the usable screen area. Centring in it leaves half the spare room on either side,
// so 800 by 600 lands at (1440 - 800) / 2 = 320 and (875 - 600) / 2 = 137.5.
const QRectF kArea(0, 0, 1440, 875);

TEST(WindowPlacement, ClampsCentresAndDecidesZoom) {
    // An empty area stands for having no screen at all, which gives no frame even when the saved
    // size is good.
    struct Row {
        const char* name;
        SavedWindowGeometry saved;
        std::optional<QRectF> area;
        WindowPlacement expected;
    };
    // NaN fails every ordered comparison, so a plain "not above zero" check would let it through;
    // its own row guards that case.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A frame needs both a width and a height above zero, and the two sides are clamped
    // separately. The area's origin is added after centring: 100 + 320 = 420 and 30 + 137.5 =
    // 167.5. The zoom flag is decided apart from the frame: a missing maximized value counts as
    // true, a missing full-screen value as false, and a saved full screen also turns into zoom
    // while its frame is kept.
    const std::vector<Row> table = {
        {"larger than the screen is clamped", {false, false, 3000.0, 2000.0}, kArea, {QRectF(0, 0, 1440, 875), false}},
        {"smaller is centred, halves kept", {false, false, 800.0, 600.0}, kArea, {QRectF(320, 137.5, 800, 600), false}},
        {"centred within an offset area",
         {false, false, 800.0, 600.0},
         QRectF(100, 30, 1440, 875),
         {QRectF(420, 167.5, 800, 600), false}},
        {"one side clamped only", {false, false, 2000.0, 500.0}, kArea, {QRectF(0, 187.5, 1440, 500), false}},
        {"width without height: no frame", {false, false, 800.0, std::nullopt}, kArea, {std::nullopt, false}},
        {"zero width: no frame", {false, false, 0.0, 600.0}, kArea, {std::nullopt, false}},
        {"negative height: no frame", {false, false, 800.0, -1.0}, kArea, {std::nullopt, false}},
        {"NaN width: no frame", {false, false, nan, 600.0}, kArea, {std::nullopt, false}},
        {"no screen: no frame", {false, false, 800.0, 600.0}, std::nullopt, {std::nullopt, false}},
        {"nothing saved: zoomed", {}, kArea, {std::nullopt, true}},
        {"maximized missing: zoomed with frame",
         {std::nullopt, false, 800.0, 600.0},
         kArea,
         {QRectF(320, 137.5, 800, 600), true}},
        {"maximized true", {true, std::nullopt, std::nullopt, std::nullopt}, kArea, {std::nullopt, true}},
        {"full screen comes back zoomed", {false, true, 800.0, 600.0}, kArea, {QRectF(320, 137.5, 800, 600), true}},
        {"neither", {false, std::nullopt, std::nullopt, std::nullopt}, kArea, {std::nullopt, false}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(placeSavedWindow(row.saved, row.area), row.expected);
    }
}

TEST(WindowPlacement, RaisesAFrameSmallerThanTheMinimum) {
    const QSizeF minimum(560, 640);
    struct Row {
        const char* name;
        double width;
        double height;
        QRectF area;
        QRectF expected;
    };
    // The minimum is applied before centring, so the sliver gets x = (1440 - 560) / 2 = 440 and y
    // = (875 - 640) / 2 = 117.5. It also wins over the screen: 560 by 640 in a 500 by 600 area
    // would centre at (-20, 0), and the expected origin is the area's own corner (10, 20) instead.
    const std::vector<Row> table = {
        {"a sliver", 0.4, 1e-300, kArea, QRectF(440, 117.5, 560, 640)},
        {"one side", 1000.0, 300.0, kArea, QRectF(220, 117.5, 1000, 640)},
        {"above the minimum: kept", 800.0, 700.0, kArea, QRectF(320, 87.5, 800, 700)},
        {"minimum beyond a small screen: top left of the area", 100.0, 100.0, QRectF(10, 20, 500, 600),
         QRectF(10, 20, 560, 640)},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The expected value needs its own parentheses because braces don't hide commas from the
        // macro.
        EXPECT_EQ(placeSavedWindow({false, false, row.width, row.height}, row.area, minimum),
                  (WindowPlacement{row.expected, false}));
    }
}

TEST(SavedWindowGeometry, ReadsThePreferenceFileAsTheStoreWritesIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vireldeck.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\ntessaryn_window_maximized=false\ntessaryn_window_fullscreen=true\n"
        "tessaryn_window_width=1024.5\ntessaryn_window_height=700\n");
    // Closing flushes the buffered text, so the store finds the whole file when it opens the path.
    file.close();
    EXPECT_EQ(readSavedWindowGeometry(SettingsPreferenceStore(path)),
              (SavedWindowGeometry{false, true, 1024.5, 700.0}));
}

// A file holds only text, so 0 and 1 have to pass as booleans here, whereas a double 1.0 held in
// the memory store does not.
TEST(SavedWindowGeometry, ZeroAndOneInThePreferenceFileAreBooleans) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vireldeck.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\ntessaryn_window_maximized=0\ntessaryn_window_fullscreen=1\n"
        "tessaryn_window_width=800\ntessaryn_window_height=700\n");
    file.close();
    SavedWindowGeometry saved = readSavedWindowGeometry(SettingsPreferenceStore(path));
    EXPECT_EQ(saved, (SavedWindowGeometry{false, true, 800.0, 700.0}));

    // With full screen still true the placement would ask for zoom, and the plain frame could not
    // be checked.
    saved.fullscreen = false;
    BinaryMessenger messenger;
    MainHostWindow window(messenger);
    window.applySavedGeometry(saved, kArea);
    // The centred y is (875 - 700) / 2 = 87.5, which becomes 88 in the window's whole-pixel
    // geometry.
    EXPECT_EQ(window.geometry(), QRect(320, 88, 800, 700)) << "the saved frame, not zoomed";
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
}

TEST(SavedWindowGeometry, ValuesOfAnotherTypeReadAsAbsent) {
    MemoryPreferenceStore store;
    store.setString("tessaryn_window_maximized", "yes");
    store.setDouble("tessaryn_window_fullscreen", 1.0);
    store.setBool("tessaryn_window_width", true);
    store.setString("tessaryn_window_height", "600");
    // All four values have the wrong type, so the result equals a geometry with nothing saved,
    // which the placement answers with zoom.
    EXPECT_EQ(readSavedWindowGeometry(store), SavedWindowGeometry{});
}

TEST(MainHostWindow, AppliesThePlacementToTheWindow) {
    // Declared ahead of the windows, so it is destroyed after them.
    BinaryMessenger messenger;
    MainHostWindow restored(messenger);
    restored.applySavedGeometry({false, false, 800.0, 700.0}, kArea);
    EXPECT_EQ(restored.geometry(), QRect(320, 88, 800, 700));
    EXPECT_FALSE(restored.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(restored.windowTitle(), QStringLiteral("Vireldeck"));

    MainHostWindow unsized(messenger);
    const QRect before = unsized.geometry();
    unsized.applySavedGeometry({false, false, 800.0, std::nullopt}, kArea);
    EXPECT_EQ(unsized.geometry(), before);

    MainHostWindow tiny(messenger);
    // Both sides are above zero and so count as a saved size, yet they would round to an empty
    // window without the minimum.
    tiny.applySavedGeometry({false, false, 0.4, 1e-300}, kArea);
    EXPECT_EQ(tiny.geometry().size(), MainHostWindow::kMinimumSize) << "raised to the window's minimum";

    MainHostWindow fresh(messenger);
    fresh.applySavedGeometry({}, kArea);
    EXPECT_TRUE(fresh.windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace vd
