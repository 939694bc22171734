// The committed smart-filter design, opened in the real program, shows its filtered icon on the
// device.
#include "support/keep_for_look.h"
#include "support/test_paths.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <QFile>

#include <algorithm>

namespace vd::test {
namespace {

TEST_F(ProductRoad, TheSmartFilterDesignOpensAndRendersOnTheDevice) {
    // A copy, so that nothing the program writes touches the committed file.
    const QString design = program.home() + QStringLiteral("/smart_filters.vireldeck");
    ASSERT_TRUE(QFile::copy(sourcePath(VD_SMART_FILTER_DESIGN), design));
    const QJsonArray results =
        client({call(QStringLiteral("open_project"), {{QStringLiteral("path"), design}}),
                call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}})});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(answerOf(results[0]).value(QStringLiteral("path")).toString(), design);
    const QImage frame = frameOf(results[1]);
    ASSERT_FALSE(frame.isNull());
    keepForLook(frame, QStringLiteral("smart_filter_design_showcase"));
    EXPECT_EQ(std::min(frame.width(), frame.height()), 1080);
    // The starter camera centres the icon in the dock: its square and edges stand out there.
    expectLivelyCentre(frame, frame.height() / 8, "the filtered icon");
}

}  // namespace
}  // namespace vd::test
