// The shipped device-frame mockups: one per target, screen hole exactly at the target's
// screen rectangle with the target's shape, bezel around it, nothing painted off the body.
#include "core/constants/device_targets.h"
#include "core/painting/device_mockup_painter.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// A missing or unreadable file gives a null image rather than an error, so callers must check for
// that before reading pixels.
QImage shippedMockup(const DeviceTarget& target) {
    return QImage(test::assetsDir() + "/" + QString::fromStdString(target.mockupInAssets()));
}

// Rounds down to the pixel that contains the point; the point must lie inside the image.
int alphaAt(const QImage& image, QPointF p) {
    return qAlpha(image.pixel(int(std::floor(p.x())), int(std::floor(p.y()))));
}

// The target stores its screen as fractions of the picture, so the same rectangle fits a mockup of
// any size.
QRectF screenInPixels(const DeviceTarget& target, QSize size) {
    const QRectF& f = target.screenRect;
    return QRectF(QPointF(f.left() * size.width(), f.top() * size.height()),
                  QPointF(f.right() * size.width(), f.bottom() * size.height()));
}

// Rounded screen corners may take up to this part of the screen's shorter side.
constexpr double kCornerAllowance = 0.3;

// A point must be near two sides at once to count as a corner. On a 400 x 800 screen the zone is
// 120: a point 100 from the left and 50 from the top is skipped, but one 100 from the left and 200
// from the top is still checked.
bool inCornerZone(const QRectF& screen, QPointF p) {
    const double zone = kCornerAllowance * std::min(screen.width(), screen.height());
    const double dx = std::min(p.x() - screen.left(), screen.right() - p.x());
    const double dy = std::min(p.y() - screen.top(), screen.bottom() - p.y());
    return dx < zone && dy < zone;
}

TEST(DeviceMockupTest, EveryTargetsPictureHasItsScreenAtTheScreenRect) {
    for (const DeviceTarget& target : DeviceTargets::all()) {
        SCOPED_TRACE(target.id);
        const QImage image = shippedMockup(target);
        ASSERT_FALSE(image.isNull()) << target.mockupAsset;
        EXPECT_LE(std::max(image.width(), image.height()), kMockupMaxSide);
        const QRectF screen = screenInPixels(target, image.size());
        // The hole must have the device's proportions to within 1 %, or screen content would be
        // stretched or cropped in it.
        EXPECT_NEAR(screen.width() / screen.height(), double(target.width) / target.height,
                    0.01 * target.width / target.height);

        // Stepping in by 1 % on each side keeps the samples off the hole's smoothed edge, where
        // alpha lies between 0 and 255.
        const QRectF inner = screen.adjusted(0.01 * screen.width(), 0.01 * screen.height(), -0.01 * screen.width(),
                                             -0.01 * screen.height());
        // Samples an 11 x 11 grid that includes the borders of the inner rectangle.
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 10; ++j) {
                const QPointF p(inner.left() + inner.width() * i / 10, inner.top() + inner.height() * j / 10);
                if (inCornerZone(screen, p)) continue;
                EXPECT_EQ(alphaAt(image, p), 0) << "screen at " << p.x() << "," << p.y();
            }
        }
        // Looks 2 pixels outside each side, at positions from 20 % to 80 % of its length, which
        // stay away from the ends where rounded corners bend the edge.
        for (const double t : {0.2, 0.35, 0.5, 0.65, 0.8}) {
            const double x = screen.left() + t * screen.width(), y = screen.top() + t * screen.height();
            for (const QPointF p : {QPointF(x, screen.top() - 2), QPointF(x, screen.bottom() + 2),
                                    QPointF(screen.left() - 2, y), QPointF(screen.right() + 2, y)}) {
                EXPECT_EQ(alphaAt(image, p), 255) << "bezel at " << p.x() << "," << p.y();
            }
        }
        // The body's rounded outline leaves the picture's corners empty.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    }
}

// A small screen is drawn at one picture pixel per device pixel, so the picture's width times the
// screen's fraction gives the device width back, within the pixel lost to whole-number sizes. A
// large device is limited by kMockupMaxSide instead.
TEST(DeviceMockupTest, SmallScreensAreNotScaledUp) {
    // The result of byId is dereferenced unchecked, so this id must remain in the list of targets.
    const DeviceTarget& watch = *DeviceTargets::byId("apple_watch");
    const QSize size = deviceMockupSize(watch);
    EXPECT_NEAR(size.width() * watch.screenRect.width(), watch.width, 1.0);
    EXPECT_NEAR(size.height() * watch.screenRect.height(), watch.height, 1.0);
    EXPECT_EQ(deviceMockupSize(*DeviceTargets::byId("iphone_6_9")).height(), kMockupMaxSide);
}

}  // namespace
}  // namespace vd
