// Where the user's decoy pictures go around the icon, what fills the other places, the labels
// and the square pictures.
#include "services/showcase/driver/showcase_decoy_apps.h"

#include "support/settle_task.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// A one-line summary of a set: grid names then dock names, "" for blanks, pictures as "#label".
std::string layout(const HomeScreenAppSet& set) {
    std::string out;
    const auto names = [](const std::vector<HomeScreenApp>& apps) {
        std::string text;
        for (size_t i = 0; i < apps.size(); ++i) {
            const HomeScreenApp& app = apps[i];
            if (i > 0) text += ",";
            text += app.image ? "#" + app.name : app.name;
        }
        return text;
    };
    return names(set.gridApps) + " | " + names(set.dockApps);
}

std::vector<ShowcaseDecoyPicture> pictures(int count) {
    std::vector<ShowcaseDecoyPicture> out;
    for (int i = 1; i <= count; ++i) {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        out.push_back({"p" + std::to_string(i), image});
    }
    return out;
}

AppIconDeviceScene phone(int slotColumn, int dockSlot) {
    AppIconDeviceScene scene;
    scene.gridColumns = 4;
    scene.slotColumn = slotColumn;
    scene.dockCount = 4;
    scene.dockSlot = dockSlot;
    return scene;
}

TEST(ShowcaseDecoyAppsTest, PicturesTakeTheFreeSlotsNearestTheIcon) {
    struct Case {
        const char* name;
        ShowcaseDecoyStyle style;
        AppIconDeviceScene scene;
        int pictures;
        std::string layout;
    };
    const Case cases[] = {
        // Icon at grid slot 1, dock without it: grid 0, 2, 3 (scores 1, 1, 2), then dock 2 and 1.
        {"icon on the grid", ShowcaseDecoyStyle::colourful, phone(1, -1), 5,
         "#p1,#p2,#p3,Camera,Maps,Music,Weather | Health,#p5,#p4,Notes"},
        // Icon in dock slot 2 and off the grid: dock 1 and 3, dock 0, then the first grid row.
        {"icon in the dock", ShowcaseDecoyStyle::colourful, phone(-1, 2), 7,
         "#p4,#p5,#p6,#p7,Camera,Maps,Music,Weather | #p3,#p1,#p2"},
        {"no style", ShowcaseDecoyStyle::none, phone(1, -1), 2, "#p1,#p2,,,,, | ,,,"},
        // More pictures than free slots: the rest are not shown.
        {"too many", ShowcaseDecoyStyle::colourful, phone(0, 0), 12, "#p1,#p2,#p3,#p7,#p8,#p9,#p10 | #p4,#p5,#p6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout(showcaseDecoyAppsWith(c.style, c.scene, pictures(c.pictures))), c.layout) << c.name;
    }
    const HomeScreenAppSet none = showcaseDecoyAppsWith(ShowcaseDecoyStyle::none, phone(1, -1), {});
    EXPECT_TRUE(none.gridApps.empty() && none.dockApps.empty());
    EXPECT_EQ(none.finish, (PlateFinish{0.2, 0.14, 0.4, 0.25}));
    EXPECT_EQ(showcaseDecoyAppsWith(ShowcaseDecoyStyle::dark, phone(1, -1), {}),
              showcaseDecoyAppsFor(ShowcaseDecoyStyle::dark));
}

TEST(ShowcaseDecoyAppsTest, AGivenDockTakesItsAppsOutOfTheGrid) {
    const std::vector<HomeScreenApp> dock = {showcaseDecoyAppsFor(ShowcaseDecoyStyle::colourful).gridApps[1],
                                             showcaseDecoyAppsFor(ShowcaseDecoyStyle::colourful).gridApps[3]};
    const HomeScreenAppSet set = showcaseDecoyAppsWith(ShowcaseDecoyStyle::colourful, phone(1, -1), {}, dock);
    EXPECT_EQ(layout(set), "Camera,Music,Calendar,Stocks,Clock,Files | Maps,Weather");
}

TEST(ShowcaseDecoyAppsTest, RecolouredStylesKeepNamesAndAlphaAndChangeColours) {
    const HomeScreenAppSet& colourful = showcaseDecoyAppsFor(ShowcaseDecoyStyle::colourful);
    const HomeScreenAppSet& mono = showcaseDecoyAppsFor(ShowcaseDecoyStyle::monochrome);
    const HomeScreenAppSet& dark = showcaseDecoyAppsFor(ShowcaseDecoyStyle::dark);
    ASSERT_EQ(mono.gridApps.size(), 8u);
    ASSERT_EQ(dark.dockApps.size(), 7u);
    // Camera's purple gradient turns grey (equal channels) in monochrome and near-black in dark.
    const auto& monoPlate = std::get<GradientPlate>(mono.gridApps[0].plate);
    const QColor grey = QColor::fromRgba(monoPlate.top);
    EXPECT_LE(std::abs(grey.red() - grey.blue()), 1);
    EXPECT_EQ(qAlpha(monoPlate.top), 255);
    const auto& darkPlate = std::get<GradientPlate>(dark.gridApps[0].plate);
    EXPECT_LT(QColor::fromRgba(darkPlate.top).lightness(), 60);
    EXPECT_EQ(mono.gridApps[0].name, colourful.gridApps[0].name);
    // A dark mark is light.
    const auto& mark = std::get<ShapeElement>(dark.gridApps[1].art.elements[0]);
    EXPECT_GT(QColor::fromRgba(mark.fill.solid()->color).lightness(), 200);
}

TEST(ShowcaseDecoyAppsTest, LabelsAndSquares) {
    EXPECT_EQ(showcaseDecoyLabel("C:\\pics\\shot.final.png"), "shot.final");
    EXPECT_EQ(showcaseDecoyLabel("/a/Logo.png"), "Logo");
    EXPECT_EQ(showcaseDecoyLabel("/a/.hidden"), ".hidden");
    EXPECT_EQ(showcaseDecoyLabel("README"), "README");

    // A small picture keeps its pixels; one far larger than a tile decodes at the tile's size.
    QTemporaryDir folder;
    const std::pair<QSize, QSize> sizes[] = {{{300, 200}, {200, 200}}, {{4500, 3000}, {1024, 1024}}};
    for (const auto& [stored, square] : sizes) {
        SCOPED_TRACE(stored.width());
        QImage wide(stored, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        const int first = (stored.width() - stored.height()) / 2;  // the square's first column
        {
            QPainter painter(&wide);
            painter.fillRect(first, 0, stored.height() / 20, stored.height(), Qt::red);
            painter.fillRect(0, 0, first, stored.height(), Qt::green);
        }
        const QString file = folder.filePath(QString::number(stored.width()) + ".png");
        ASSERT_TRUE(wide.save(file));
        const ImagePtr picture = test::settle(showcaseDecoyPicture(file.toStdString()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), square);
        EXPECT_EQ(picture->pixelColor(4, square.height() / 2), QColor(Qt::red));
        EXPECT_EQ(picture->pixelColor(square.width() - 1, square.height() / 2), QColor(Qt::blue));
    }
    EXPECT_FALSE(test::settle(showcaseDecoyPicture(folder.filePath("gone.png").toStdString())));
}

}  // namespace
}  // namespace vd
