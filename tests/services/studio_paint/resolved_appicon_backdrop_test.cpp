// Resolving and painting studio backdrops: kinds, the checkerboard, cover crops, framing, the
// clockwise sweep and the picture that fails to decode.
#include "services/studio_paint/resolved_appicon_backdrop.h"
#include "services/studio_paint/appicon_backdrop_topics.h"

#include <gtest/gtest.h>
#include <QColor>

#include <set>

namespace vd {
namespace {

// An aspect above zero takes the framed path, and infinity counts as above zero; the default of 0
// paints plainly into the same rectangle.
QImage paintBackdrop(const ResolvedAppIconBackdrop& backdrop, int width, int height, double aspect = 0) {
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    if (aspect > 0)
        backdrop.paintFramedAs(canvas, QRectF(0, 0, width, height), aspect);
    else
        backdrop.paint(canvas, QRectF(0, 0, width, height));
    return image;
}

// Gives three fixed states: ok.png is held, broken.png has failed, and any other path is neither,
// which is the state that should trigger a load. Requests are recorded but never fulfilled.
class FakePictures : public AppIconBackdropImageSource {
  public:
    std::optional<QImage> picture(const std::string& path) const override {
        return path == "ok.png" ? std::optional<QImage>(image) : std::nullopt;
    }
    bool hasFailed(const std::string& path) const override { return path == "broken.png"; }
    void requestLoad(const std::string& path) override { requested.push_back(path); }

    // The pixels are left unset, so tests may check that a picture is present but not what it
    // looks like.
    QImage image{4, 4, QImage::Format_RGBA8888_Premultiplied};
    std::vector<std::string> requested;
};

AppIconBackdrop pictureBackdrop(const std::string& path) {
    AppIconBackdrop backdrop;
    backdrop.kind = AppIconBackdropKind::image;
    backdrop.imagePath = path;
    return backdrop;
}

TEST(ResolvedAppIconBackdrop, ResolvesPicturesAndAsksOnlyWhenNeitherHeldNorFailed) {
    FakePictures pictures;
    const auto broken = resolveAppIconBackdrop(pictureBackdrop("broken.png"), "light", 0xFF336699u, &pictures);
    EXPECT_FALSE(broken.image.has_value());
    // A failed picture must not be asked for again, or each resolve would start another load.
    EXPECT_TRUE(pictures.requested.empty());
    EXPECT_EQ(paintBackdrop(broken, 8, 8).pixel(4, 4), 0xFF336699u);  // the theme colour

    const auto pending = resolveAppIconBackdrop(pictureBackdrop("later.png"), "light", 0xFF336699u, &pictures);
    EXPECT_FALSE(pending.image.has_value());
    EXPECT_EQ(pictures.requested, std::vector<std::string>{"later.png"});

    const auto held = resolveAppIconBackdrop(pictureBackdrop("ok.png"), "light", 0xFF336699u, &pictures);
    ASSERT_TRUE(held.image.has_value());
    // This is still the one request for later.png; a held picture adds none.
    EXPECT_EQ(pictures.requested.size(), 1u);
    EXPECT_EQ(held.checkerLight, 0xFFF5F5F5u);
    EXPECT_EQ(held.checkerDark, 0xFFE8E8E8u);
}

TEST(ResolvedAppIconBackdrop, CheckerboardOfAnUnknownPresetIsTheDarkOne) {
    AppIconBackdrop checker;
    checker.kind = AppIconBackdropKind::checker;
    // A checkerboard needs no picture, so a null source has to be accepted here.
    const auto resolved = resolveAppIconBackdrop(checker, "no-such-preset", 0, nullptr);
    const QImage image = paintBackdrop(resolved, 40, 40);
    EXPECT_EQ(image.pixel(8, 8), 0xFF1A1A21u);    // first colour top-left
    EXPECT_EQ(image.pixel(24, 24), 0xFF1A1A21u);  // and diagonally
    EXPECT_EQ(image.pixel(24, 8), 0xFF121217u);
    EXPECT_EQ(image.pixel(8, 24), 0xFF121217u);
}

TEST(ResolvedAppIconBackdrop, CoverCropKeepsTheSideThatFits) {
    struct Case {
        QSizeF picture;
        double aspect;
        QRectF crop;
    };
    // The crop keeps one side whole and centres the cut on the other. For 100 by 100 at aspect 0.5
    // the width is 100 * 0.5 = 50 and the left edge (100 - 50) / 2 = 25. The picture without area
    // comes back uncut, where the same sums would give a top of 50 and no height.
    const std::vector<Case> cases{
        {{100, 100}, 0.5, {25, 0, 50, 100}},   // square picture, tall screen: full height
        {{200, 100}, 2.0, {0, 0, 200, 100}},   // same aspect: all of it
        {{100, 200}, 1.0, {0, 50, 100, 100}},  // tall picture, square rect: full width
        {{0, 100}, 1.0, {0, 0, 0, 100}},       // no area: the whole picture
    };
    for (const Case& c : cases) EXPECT_EQ(appIconCoverCrop(c.picture, c.aspect), c.crop);
}

TEST(ResolvedAppIconBackdrop, FramingCoversTheRectangleAndPaintsOnlyInsideIt) {
    // The frame is the smallest of the asked aspect that covers the rectangle: the height stays
    // 1600, the width becomes 1600 * 16 / 9 = 2844.444, and the surplus hangs over equally on both
    // sides.
    const QRectF frame = appIconBackdropFrame(QRectF(0, 0, 900, 1600), 16.0 / 9.0);
    EXPECT_NEAR(frame.width(), 2844.444, 1e-3);
    EXPECT_NEAR(frame.height(), 1600, 1e-9);
    EXPECT_NEAR(frame.center().x(), 450, 1e-9);

    // A left-to-right gradient framed wide: only its middle shows, so the left edge is not red.
    GradientFill ramp;
    ramp.type = GradientType::linear;
    ramp.angle = 3.141592653589793;  // from the left edge to the right edge
    ramp.stops = {GradientStop{0xFFFF0000u, 0}, GradientStop{0xFF0000FFu, 1}};
    ResolvedAppIconBackdrop backdrop{AppIconBackdropKind::fill, ramp};
    const QImage plain = paintBackdrop(backdrop, 90, 160);
    // Here the frame is 284.44 wide and starts at 45 - 142.22 = -97.22. The visible left edge is
    // therefore 97.22 / 284.44 = 0.342 along the ramp, where red has dropped to about 255 * 0.658
    // = 168.
    const QImage framed = paintBackdrop(backdrop, 90, 160, 16.0 / 9.0);
    EXPECT_GT(plain.pixelColor(1, 80).red(), 240);
    // The visible band starts 0.34 of the way along the frame.
    EXPECT_NEAR(framed.pixelColor(1, 80).red(), 168, 8);
    // An infinite aspect gives no usable frame, so paintFramedAs has to match the plain paint
    // pixel for pixel.
    EXPECT_EQ(paintBackdrop(backdrop, 90, 160, std::numeric_limits<double>::infinity()), plain);
}

TEST(ResolvedAppIconBackdrop, SweepRunsClockwise) {
    GradientFill sweep;
    sweep.type = GradientType::sweep;
    sweep.center = QPointF(0.5, 0.5);
    sweep.stops = {GradientStop{0xFFFF0000u, 0}, GradientStop{0xFF0000FFu, 1}};
    const QImage image = paintBackdrop(ResolvedAppIconBackdrop{AppIconBackdropKind::fill, sweep}, 100, 100);
    // A quarter turn clockwise from +x is straight down (y grows downwards): still mostly red.
    const QColor below = image.pixelColor(50, 90), above = image.pixelColor(50, 10);
    // Straight down is a quarter of the way round, about 191 red to 64 blue; straight up is three
    // quarters, with the two swapped. A sweep running the other way would fail both checks.
    EXPECT_GT(below.red(), below.blue());
    EXPECT_GT(above.blue(), above.red());
}

TEST(ResolvedAppIconBackdrop, EqualityByColourAndPictureIdentity) {
    const ResolvedAppIconBackdrop a{AppIconBackdropKind::fill, SolidFill{0xFF102030u}};
    const ResolvedAppIconBackdrop b{AppIconBackdropKind::fill, FillStyle(SolidFill{0xFF102030u})};
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());

    QImage picture(4, 4, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::red);
    // copy() makes a separate picture with the same pixels, whereas copying a backdrop shares its
    // picture. Equality follows that identity, so the same picture loaded twice makes two unequal
    // backdrops.
    QImage twin = picture.copy();
    ResolvedAppIconBackdrop withPicture{AppIconBackdropKind::image, SolidFill{}, picture};
    ResolvedAppIconBackdrop sameObject = withPicture;
    ResolvedAppIconBackdrop equalPixels{AppIconBackdropKind::image, SolidFill{}, twin};
    EXPECT_EQ(withPicture, sameObject);
    EXPECT_NE(withPicture, equalPixels);
}

TEST(AppIconBackdropTopics, OrderAndTheSeedQuery) {
    const auto& topics = appIconBackdropTopics();
    ASSERT_EQ(topics.size(), 6u);
    EXPECT_EQ(topics.front().label, "Abstract");
    // Position matters as well as content: the topic that uses the shared query constant has to
    // stay third.
    EXPECT_EQ(topics[2], (AppIconBackdropTopic{"Mesh", kBackdropTopicQuery}));
    EXPECT_EQ(topics.back().query, "minimal solid background");
}

}  // namespace
}  // namespace vd
