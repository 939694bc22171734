/*
 * Checks the app icon studio controller, which holds one state value for the studio. Both ways of
 * starting, from typed options or from a JSON section, build a whole new value tied to a session
 * id, while the setters exchange one part and return the new state. Tests read the value straight
 * from the container, and listen for changes only where the number of notifications matters.
 */
#include "state/studio/appicon_studio_controller.h"

#include "services/studio/studio_json_read.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

class AppIconStudioControllerTest : public ::testing::Test {
  protected:
    AppIconStudioController& controller() { return container.notifier(appIconStudioProvider); }
    const AppIconStudioState& value() { return container.read(appIconStudioProvider); }
    // Listeners hear of changes once the container delivers them.
    int heard() {
        QCoreApplication::processEvents();
        return _heard;
    }
    // Called after the setup steps, so that their changes are not meant to count.
    void watch() {
        _subscription = container.listen(appIconStudioProvider, [this](const AppIconStudioState&) { ++_heard; });
    }

    ProviderContainer container;

  private:
    int _heard = 0;
    ProviderSubscription _subscription;
};

TEST_F(AppIconStudioControllerTest, StartsInactiveAndActiveOnlyOnItsSession) {
    EXPECT_FALSE(value().active);
    // An inactive studio must not match an empty session id either.
    EXPECT_FALSE(value().isActiveOn(""));
    controller().start(AppIconBorder{}, AppIconMaskKind::circle, "s1");
    EXPECT_TRUE(value().isActiveOn("s1"));
    EXPECT_FALSE(value().isActiveOn("s2"));
    EXPECT_EQ(value().maskPreview, AppIconMaskKind::circle);
    EXPECT_EQ(value().platforms, defaultAppIconPlatforms());
    EXPECT_EQ(value().exportScales, (AppIconExportScales{1, 2, 3}));
}

TEST_F(AppIconStudioControllerTest, StartDropsEverythingOfThePreviousValue) {
    AppIconStudioStart options;
    options.brief = AppIconBrief::capped({}, std::nullopt, "Old");
    options.showcase = ShowcaseTimeline{};
    options.platforms = AppIconPlatforms{AppIconPlatform::web};
    options.activeVariant = AppIconVariant::dark;  // without a dark variant: light
    controller().start(AppIconBorder{}, AppIconMaskKind::squircle, "s1", options);
    EXPECT_EQ(value().activeVariant, AppIconVariant::light);
    EXPECT_EQ(value().platforms, AppIconPlatforms{AppIconPlatform::web});

    // Clearing the options leaves brief, showcase and platforms unset, so anything of "s1" still
    // found after the second start would have been carried over. With a dark variant present, the
    // dark choice now holds.
    options = {};
    options.hasDarkVariant = true;
    options.activeVariant = AppIconVariant::dark;
    controller().start(AppIconBorder{}, AppIconMaskKind::squircle, "s2", options);
    EXPECT_EQ(value().activeVariant, AppIconVariant::dark);
    EXPECT_TRUE(value().brief.isEmpty());
    EXPECT_FALSE(value().showcase.has_value());
    EXPECT_EQ(value().platforms, defaultAppIconPlatforms());
    EXPECT_FALSE(value().isActiveOn("s1"));
}

TEST_F(AppIconStudioControllerTest, StartFromMetaReadsTheSectionOrChangesNothing) {
    // An empty section is valid: all members keep their defaults except the active flag and the
    // session id.
    controller().startFromMeta(Json::object(), "s1");
    AppIconStudioState expected;
    expected.active = true;
    expected.sessionId = "s1";
    EXPECT_EQ(value(), expected);

    // The section asks for dark but says there is no dark variant, so the studio falls back to
    // light, just as a start from options does.
    const Json section = Json::parse(R"({"maskPreview":"circle","hasDarkVariant":false,"activeVariant":"dark",)"
                                     R"("brief":{"name":"Ledger"},"showcase":{"v":1}})");
    controller().startFromMeta(section, "s2");
    EXPECT_TRUE(value().isActiveOn("s2"));
    EXPECT_EQ(value().maskPreview, AppIconMaskKind::circle);
    EXPECT_EQ(value().activeVariant, AppIconVariant::light);
    EXPECT_EQ(value().brief.name(), "Ledger");
    EXPECT_TRUE(value().showcase.has_value());

    const AppIconStudioState before = value();
    // The platforms are a string here, which throws. The state stays as it was, still on "s2", so
    // the section has to be read completely before the value is replaced.
    EXPECT_THROW(controller().startFromMeta(Json::parse(R"({"platforms":"ios"})"), "s3"), StudioTypeError);
    EXPECT_EQ(value(), before);
}

TEST_F(AppIconStudioControllerTest, SettersReplaceOnlyTheirMembersAndAlwaysNotify) {
    controller().start(AppIconBorder{}, AppIconMaskKind::squircle, "s1");
    // Showcase and brief are filled first, so that a later design change could be seen to lose
    // them.
    controller().setShowcase(ShowcaseTimeline{});
    controller().setBrief(AppIconBrief::capped({}, std::nullopt, "App"));
    watch();
    const AppIconStudioState before = value();

    // An equal timeline still reaches the watchers.
    controller().setShowcase(ShowcaseTimeline{});
    EXPECT_EQ(heard(), 1);

    AppIconBorder border;
    border.enabled = true;
    const AppIconStudioState designed = controller().setDesign({border, AppIconMaskKind::teardrop});
    EXPECT_EQ(heard(), 2);
    // A nullopt argument keeps the member as it is, so border and mask are the only differences
    // from the earlier state.
    EXPECT_EQ(designed, before.copyWith(std::nullopt, border, std::nullopt, AppIconMaskKind::teardrop));

    // The callback form restores a design too.
    controller().designSetter()(before.design());
    // Full equality holds because the design was all that had changed since the copy was taken.
    EXPECT_EQ(value(), before);

    // Here nullopt clears the timeline rather than keeping it, and the stored JSON then has no
    // "showcase" key at all.
    const AppIconStudioState cleared = controller().setShowcase(std::nullopt);
    EXPECT_FALSE(cleared.showcase.has_value());
    EXPECT_FALSE(appIconStudioMetaJson(cleared).contains("showcase"));
    EXPECT_EQ(controller().setBrief(AppIconBrief{}).brief, AppIconBrief{});
}

}  // namespace
}  // namespace vd
