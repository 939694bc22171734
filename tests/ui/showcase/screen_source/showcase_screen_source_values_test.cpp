// The pure rules behind the screen media controls: clip lengths, dashes, the decoy grid's tile
// size and list edits, and the plan of a viewport drop.
#include "ui/showcase/screen_source/showcase_clip_length.h"
#include "ui/showcase/screen_source/showcase_dashed_outline.h"
#include "ui/showcase/screen_source/showcase_file_drop_well.h"
#include "ui/showcase/screen_source/showcase_icon_grid_well.h"
#include "ui/showcase/screen_source/showcase_media_files.h"
#include "ui/showcase/screen_source/showcase_viewport_drop.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace vd {
namespace {

using Paths = std::vector<std::string>;

// The halves are tried on both sides of the edge: 59499 ms still rounds down to 59 seconds, while
// 59500 ms rounds up to 60 and becomes 1:00. A full hour stays 60:00, as minutes simply go on
// counting.
TEST(ShowcaseClipLengthTest, RoundsHalvesUpAndNeverCarriesIntoHours) {
    const std::pair<int64_t, std::string> cases[] = {{0, "0:00"},     {5000, "0:05"},   {59499, "0:59"},
                                                     {59500, "1:00"}, {125000, "2:05"}, {3600000, "60:00"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(showcaseClipLength(ms), text) << ms;
}

// A contour is cut into equal segments of about 10, at least one. A length of 44 gives 4 segments
// of 11, each with a dash of 0.6 × 11 = 6.6. A length of 3 is a single segment with a dash of 1.8.
TEST(ShowcaseDashedOutlineTest, DashesAreSixtyPercentOfEqualSegmentsClosingTheContour) {
    struct Case {
        double length;
        size_t count;
        double dash;
    };
    for (const Case& c : {Case{40, 4, 6}, Case{13, 1, 7.8}, Case{3, 1, 1.8}, Case{44, 4, 6.6}}) {
        const auto spans = showcaseDashSpans(c.length);
        ASSERT_EQ(spans.size(), c.count) << c.length;
        EXPECT_DOUBLE_EQ(spans[0].second - spans[0].first, c.dash) << c.length;
        // The last gap ends exactly where the contour closes.
        EXPECT_NEAR(spans.back().first + c.dash / 0.6, c.length, 1e-9);
    }
    // A contour without length has no dashes at all, so callers must not expect a first span.
    EXPECT_TRUE(showcaseDashSpans(0).empty());
}

TEST(ShowcaseIconGridWellTest, TileSizeMovesAndAdds) {
    // The size follows the width between a floor of 36 and a ceiling of 60: a width of 300 gives
    // 59, 400 already meets the ceiling, and a width of 0, before any layout, gives the floor.
    for (const auto& [width, size] : {std::pair{200.0, 36}, {300.0, 59}, {400.0, 60}, {0.0, 36}})
        EXPECT_EQ(ShowcaseIconGridWell::tileSize(width), size) << width;
    const Paths abcd{"A", "B", "C", "D"};
    // The target is the index after the item has been taken out. Moving 0 to 2 leaves B, C, D and
    // puts A back at index 2. A target past the end, such as 9, means the last place.
    EXPECT_EQ(ShowcaseIconGridWell::moved(abcd, 0, 2), (Paths{"B", "C", "A", "D"}));
    EXPECT_EQ(ShowcaseIconGridWell::moved(abcd, 3, 1), (Paths{"A", "D", "B", "C"}));
    EXPECT_EQ(ShowcaseIconGridWell::moved(abcd, 0, 9), (Paths{"B", "C", "D", "A"}));
    // Tested against the first list alone: a repeat within `more` is appended twice.
    EXPECT_EQ(ShowcaseIconGridWell::added({"A", "B"}, {"C", "A", "D"}), (Paths{"A", "B", "C", "D"}));
    // Adding only known paths returns the list unchanged.
    EXPECT_EQ(ShowcaseIconGridWell::added({"A"}, {"A"}), (Paths{"A"}));
}

TEST(ShowcaseFileDropWellTest, FiltersByTheLastSegmentsLowerCaseExtension) {
    // The samples mix an upper-case extension, a double one, none at all, and dots in folder names
    // behind both kinds of slash. Accepted paths come back in their order and spelling; only the
    // comparison is in lower case.
    const Paths dropped{"/x/Photo.JPG", "/x/clip.tar.gz", "/x/README", "C:\\d.ir\\shot.png", "/a.b/noext"};
    EXPECT_EQ(showcaseAcceptedDropPaths(dropped, {"jpg", "png"}), (Paths{"/x/Photo.JPG", "C:\\d.ir\\shot.png"}));
    EXPECT_EQ(showcaseAcceptedDropPaths(dropped, {"gz"}), (Paths{"/x/clip.tar.gz"}));
    // These would match only if the text after a folder's dot counted as an extension.
    // "/a.b/noext" has no extension, because its last segment has no dot.
    EXPECT_TRUE(showcaseAcceptedDropPaths(dropped, {"b/noext", "ir\\shot.png"}).empty());
}

TEST(ShowcaseViewportDropPlanTest, ProjectsWinThenFilesFillTheScreensInOrder) {
    using Kind = ShowcaseScreenKind;
    using Slot = ShowcaseScreenSlot;
    // The three flags say whether the device is open, whether it has a cover screen, and whether
    // videos can be decoded.
    struct Case {
        const char* name;
        Paths paths;
        bool open, hasCover, canPlay;
        // Holds the project to open, then the files with their screens, then whether usable files
        // were left over. Three pictures on a phone fill one screen and set that flag; a file that
        // cannot be used does not.
        ShowcaseViewportDropPlan expected;
    };
    // The first project wins and everything else in the drop is ignored without setting the
    // leftover flag. On a foldable, a single file goes to the outer screen when closed and to the
    // main one when open; several files fill the outer screen first, then the main one.
    const Case cases[] = {
        {"project among pictures",
         {"/a.png", "/p.VIRELDECK", "/q.vireldeck"},
         true,
         false,
         true,
         {"/p.VIRELDECK", {}, false}},
        {"phone, three pictures",
         {"/a.png", "/b.jpg", "/c.png"},
         true,
         false,
         true,
         {std::nullopt, {{Kind::picture, "/a.png", Slot::main}}, true}},
        {"closed foldable, one picture",
         {"/a.png"},
         false,
         true,
         true,
         {std::nullopt, {{Kind::picture, "/a.png", Slot::outer}}, false}},
        {"open foldable, one picture",
         {"/a.png"},
         true,
         true,
         true,
         {std::nullopt, {{Kind::picture, "/a.png", Slot::main}}, false}},
        {"foldable, three videos",
         {"/a.mp4", "/b.MOV", "/c.m4v"},
         true,
         true,
         true,
         {std::nullopt, {{Kind::video, "/a.mp4", Slot::outer}, {Kind::video, "/b.MOV", Slot::main}}, true}},
        {"video without decoding is skipped, not a picture",
         {"/a.mp4", "/b.png"},
         true,
         false,
         false,
         {std::nullopt, {{Kind::picture, "/b.png", Slot::main}}, false}},
        {"nothing usable", {"/notes.txt", "/README"}, true, false, true, {}},
    };
    for (const Case& c : cases) {
        const ShowcaseViewportDropPlan plan = planShowcaseViewportDrop(c.paths, c.open, c.hasCover, c.canPlay);
        EXPECT_EQ(plan, c.expected) << c.name;
    }
    // An empty plan, with neither a project nor a file, is what counts as refused. It is also what
    // the last case expects.
    EXPECT_TRUE(ShowcaseViewportDropPlan{}.refused());
}

TEST(ShowcaseMediaFilesTest, ReadsOnlyRegularFilesAndDecodesAtTheAskedWidth) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("wide.png"));
    QImage(900, 300, QImage::Format_RGB32).save(png);
    // The height follows the asked width in proportion: 300 × 192 / 900 = 64.
    const QImage read = showcaseReadPictureAtWidth(png.toStdString(), 192);
    EXPECT_EQ(read.size(), QSize(192, 64));
    EXPECT_TRUE(showcaseReadPictureAtWidth(dir.path().toStdString(), 192).isNull());  // a folder
    EXPECT_TRUE(showcaseReadPictureAtWidth(dir.filePath("missing.png").toStdString(), 192).isNull());
    // A link is followed to the picture it points to, so it is not turned away as something other
    // than a regular file.
    QFile::link(png, dir.filePath(QStringLiteral("link.png")));
    EXPECT_FALSE(showcaseReadPictureAtWidth(dir.filePath("link.png").toStdString(), 64).isNull());
    // Both kinds of slash end a folder name, whichever platform the test runs on.
    EXPECT_EQ(showcaseFileNameOf("/Users/me/Movies/demo.mov"), "demo.mov");
    EXPECT_EQ(showcaseFileNameOf("C:\\clips\\demo.mov"), "demo.mov");
}

}  // namespace
}  // namespace vd
