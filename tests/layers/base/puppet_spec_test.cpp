// The puppet spec: list form, identity and rest tests, depth levels and the mesh signature
// (checked against an independent FNV-1a computation in Python).
#include "layers/base/puppet_spec.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// The signature rule written out again in Python, fed the puppet settings' list form.
constexpr const char* kSignatureScript = R"(
import json, math, sys
spec = json.load(sys.stdin)
contours, numbers, at = [], spec[4], 0
while at < len(numbers):
    n = int(numbers[at])
    if n < 0 or 2 * n > len(numbers) - at - 1: break
    contours.append([(numbers[at + 1 + 2 * k], numbers[at + 2 + 2 * k]) for k in range(n)])
    at += 1 + 2 * n
def cut(v):
    r = v * 100000
    r = math.floor(r + 0.5) if r >= 0 else -math.floor(-r + 0.5)
    return int(r) & 0xFFFFFFFF
P, M = 1099511628211, (1 << 64) - 1
h = 14695981039346656037
for contour in contours:
    for x, y in contour:
        h = (((h ^ cut(x)) * P) & M) ^ cut(y)
        h = (h * P) & M
signed = h - (1 << 64) if h >= (1 << 63) else h
density = spec[1] if spec[1] in ('fewer', 'normal', 'more') else 'normal'
print('%s|%d|%s' % (density, len(contours), ('-' + format(-signed, 'x')) if signed < 0 else format(signed, 'x')))
)";

std::string pythonSignature(const Json& list) {
    return test::runPython(kSignatureScript, list.dump());
}

TEST(PuppetSpecList, ReadsContoursAndFallsBackOnUnknownNames) {
    const Json triangle = Json::parse(R"(["normal","more",0,[],[3,0,0,1,0,0,1]])");
    const std::optional<PuppetSpec> spec = PuppetSpec::fromList(triangle);
    ASSERT_TRUE(spec);
    ASSERT_EQ(spec->contours.size(), 1u);
    EXPECT_EQ(spec->contours[0].size(), 3u);
    EXPECT_TRUE(spec->hasSilhouette());
    EXPECT_EQ(spec->density, PuppetDensity::more);
    EXPECT_EQ(PuppetSpec::fromList(Json::parse(R"(["normal","most",0,[],[]])"))->density, PuppetDensity::normal);
    EXPECT_FALSE(PuppetSpec::fromList(Json::parse(R"(["normal","more","0",[],[]])")));
    EXPECT_FALSE(PuppetSpec::fromList(Json::parse(R"(["normal","more",0,[]])")));
    EXPECT_FALSE(PuppetSpec::fromList(Json::parse(R"(["normal","more",0,["a"],[]])")));
    EXPECT_TRUE(PuppetSpec::fromList(Json::parse(R"(["normal","more",0,[],[5,0,0,1,1]])"))->contours.empty());
    EXPECT_TRUE(PuppetSpec::fromList(Json::parse(R"(["normal","more",0,[],[-1,0,0]])"))->contours.empty());

    const PuppetSpec full{{PuppetPin{{0.1, 0.2}, {0.3, 0.4}, 0.5, 2}, PuppetPin{{0.5, 0.5}, {0.5, 0.5}, {}, -1}},
                          PuppetMode::rigid,
                          PuppetDensity::fewer,
                          2.5,
                          {{{0, 0}, {1, 0}, {1, 1}}, {{0.2, 0.2}, {0.4, 0.2}, {0.3, 0.5}, {0.25, 0.4}}}};
    const Json list = full.toList();
    EXPECT_EQ(list[3].size(), 14u);
    EXPECT_EQ(list[3].dump().substr(0, 31), "[0.1,0.2,0.3,0.4,0.5,1,2.0,0.5,");
    EXPECT_EQ(PuppetSpec::fromList(Json::parse(list.dump())), full);
    EXPECT_EQ(PuppetSpec::fromList(list)->hash(), full.hash());
    // A tail shorter than seven numbers is ignored.
    EXPECT_EQ(PuppetSpec::fromList(Json::parse(R"(["normal","normal",0,[1,2,3,4,5,6,7,8],[]])"))->pins.size(), 1u);
}

TEST(PuppetSpecList, SilhouettesOfMorePointsThanTheCapAreRefused) {
    // Two contours sharing the points: the cap is over the puppet, not each contour.
    const auto listOf = [](size_t first, size_t second) {
        Json numbers = Json::array();
        for (const size_t count : {first, second}) {
            numbers.push_back(count);
            for (size_t i = 0; i < count; ++i) numbers.insert(numbers.end(), {double(i % 7) / 7, double(i % 5) / 5});
        }
        return Json::array({"normal", "normal", 0, Json::array(), numbers});
    };
    const size_t half = PuppetSpec::kMaxContourPoints / 2;
    EXPECT_EQ(PuppetSpec::fromList(listOf(half, half))->contours.size(), 2u);
    EXPECT_THROW(PuppetSpec::fromList(listOf(half, half + 1)), std::invalid_argument);
}

TEST(PuppetSpec, RestIdentityAndDepths) {
    const PuppetPin pin{{0.5, 0.5}, {0.5, 0.5}};
    EXPECT_TRUE(pin.copyWith(std::nullopt, QPointF(0.5 + 1e-7, 0.5)).isAtRest());
    EXPECT_FALSE(pin.copyWith(std::nullopt, QPointF(0.5 + 1e-5, 0.5)).isAtRest());
    EXPECT_FALSE(pin.copyWith(std::nullopt, std::nullopt, 0.5).isAtRest());
    const PuppetSpec moved{{pin.copyWith(std::nullopt, QPointF(0.9, 0.9))}};
    EXPECT_TRUE(moved.isIdentity());  // no contours
    EXPECT_FALSE(moved
                     .copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               std::vector<PuppetContour>{{{0, 0}, {1, 0}, {0, 1}}})
                     .isIdentity());
    const PuppetSpec depths{{pin.copyWith({}, {}, {}, 2), pin, pin.copyWith({}, {}, {}, 2)}};
    EXPECT_EQ(depths.depthLevels(), (std::vector<int>{0, 2}));
    EXPECT_EQ(PuppetSpec{}.depthLevels(), std::vector<int>{0});
    EXPECT_THROW(PuppetSpec{}.copyWith({}, {}, {}, NAN), std::invalid_argument);
}

TEST(PuppetSpec, MeshSignatureFollowsTheFnvRuleAndIgnoresPins) {
    const Json lists[] = {
        Json::parse(R"(["normal","more",0,[],[3,0,0,1,0,0,1]])"),
        Json::parse(R"(["rigid","normal",1.5,[],[]])"),
        Json::parse(
            R"(["normal","fewer",0,[],[4,0.123456,-0.5,1.000005,-0.000005,0.7,0.25,-3.2,9.9,2,0.5,0.5,0.1,0.9]])"),
    };
    for (const Json& list : lists) {
        const std::optional<PuppetSpec> spec = PuppetSpec::fromList(list);
        ASSERT_TRUE(spec);
        EXPECT_EQ(spec->meshSignature() + "\n", pythonSignature(list)) << list.dump();
    }
    EXPECT_EQ(PuppetSpec::fromList(lists[0])->meshSignature(), "more|1|-5b54855bd9889243");
    EXPECT_EQ(PuppetSpec{}.meshSignature(), "normal|0|-340d631b7bdddcdb");
    const PuppetSpec withPins = PuppetSpec::fromList(lists[0])->copyWith(
        std::vector<PuppetPin>{PuppetPin{{0.1, 0.1}, {0.4, 0.4}}}, PuppetMode::distort);
    EXPECT_EQ(withPins.meshSignature(), PuppetSpec::fromList(lists[0])->meshSignature());
}

}  // namespace
}  // namespace vd
