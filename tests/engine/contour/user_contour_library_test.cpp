// The user's contours: ids beginning "user:", curves under the user id, the first of an id, and
// one read.
#include "engine/contour/user_contour_library.h"
#include "layers/effects/contour/contour_preset.h"
#include "services/storage/storage_test_support.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(UserContour, ReadsUserIdsAndKeepsTheCurveUnderThem) {
    EXPECT_FALSE(UserContour::fromJson(Json::parse(R"({"id":"c1","name":"n"})")));
    EXPECT_FALSE(UserContour::fromJson(Json::parse(R"({"id":"user:a"})")));
    const auto cone = UserContour::fromJson(Json::parse(R"({"id":"user:c","name":"Mine","contour":"cone"})"));
    ASSERT_TRUE(cone);
    ASSERT_TRUE(contourPresetById("cone"));
    EXPECT_TRUE(cone->contour.sameCurveAs(contourPresetById("cone")->contour));
    EXPECT_EQ(cone->contour.id(), std::optional<std::string>("user:c"));
    const auto plain =
        UserContour::fromJson(Json::parse(R"({"id":"user:p","name":"P","contour":{"pts":[0,0,1,1],"id":"x"}})"));
    EXPECT_TRUE(plain->contour.isLinear());
    EXPECT_EQ(plain->contour.id(), std::optional<std::string>("user:p"));
    EXPECT_EQ(plain->toJson()["contour"]["id"], "user:p");
    EXPECT_TRUE(UserContour::fromJson(Json::parse(R"({"id":"user:n","name":"N"})"))->contour.isLinear());
}

class UserContours : public test::AppDataFolders {};

TEST_F(UserContours, TheFirstOfAnIdWinsAndTheFileIsReadOnce) {
    writeText(normal / "contours" / "library.json",
              R"({"contours":[{"id":"user:a","name":"First","contour":"cone"},{"id":"user:a","name":"Second"},)"
              R"({"id":"c1","name":"NoPrefix"},"x"]})");
    UserContourLibrary library;
    int heard = 0;
    const Subscription listening = library.addListener([&] { ++heard; });
    Task<void> first = library.load();
    Task<void> second = library.load();
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    ASSERT_EQ(library.contours().size(), 1u);
    EXPECT_EQ(library.contours()[0].name, "First");
    writeText(normal / "contours" / "library.json", R"({"contours":[]})");
    QCoro::waitFor(library.load());
    EXPECT_EQ(library.contours().size(), 1u);
    EXPECT_EQ(heard, 1);
}

TEST_F(UserContours, AFileWithoutTheListLoadsEmptyAndTellsOnce) {
    writeText(normal / "contours" / "library.json", R"({"other":[]})");
    UserContourLibrary library;
    int heard = 0;
    const Subscription listening = library.addListener([&] { ++heard; });
    QCoro::waitFor(library.load());
    EXPECT_TRUE(library.contours().empty());
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace vd
