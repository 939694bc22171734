// A new project made by an agent shows its generated icon on the device at the export size.
#include "support/keep_for_look.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <algorithm>

namespace vd::test {
namespace {

TEST_F(ProductRoad, ANewProjectRendersItsDesignedIconOnTheDevice) {
    const QJsonArray results =
        client({call(QStringLiteral("new_project"), {{QStringLiteral("seed"), 7}}),
                call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}})});
    ASSERT_EQ(results.size(), 2);
    answerOf(results[0]);
    const QImage frame = frameOf(results[1]);
    ASSERT_FALSE(frame.isNull());
    keepForLook(frame, QStringLiteral("new_project_showcase"));
    EXPECT_EQ(std::min(frame.width(), frame.height()), 1080) << frame.width() << "x" << frame.height();
    // The starter's camera looks at the icon in the dock from up close, so the icon fills the
    // middle of the frame: inside it, the generated design has a motif, not one flat fill.
    expectLivelyCentre(frame, frame.height() / 14, "the icon");
}

}  // namespace
}  // namespace vd::test
