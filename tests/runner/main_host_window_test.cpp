// The window-chrome channel: setTrafficLightsDrop keeps a drop of 0 or more and always
// answers success with null.
#include "runner/main_host_window.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace vd {
namespace {

// Sends window-chrome calls through a linked pair of messengers and checks both the reply and the
// drop the window then holds. The window listens on host while the tests speak from logic, so the
// constructor has to link the two before a call can get across. The reply says nothing about
// whether a value was usable, which is why the stored drop is read from the window itself.
class WindowChromeTest : public ::testing::Test {
  protected:
    WindowChromeTest() {
        BinaryMessenger::link(host, logic);
        window->load({}, QRectF(0, 0, 1440, 875), nullptr);
    }

    MethodResponse call(const std::string& method, const EncodableValue& arguments) {
        return QCoro::waitFor(chrome.invoke(method, arguments));
    }

    BinaryMessenger host;
    BinaryMessenger logic;
    MethodChannel chrome{logic, channels::kWindowChrome};
    // Held by pointer so that a test can end the window's life while the messengers and the
    // channel go on.
    std::unique_ptr<MainHostWindow> window = std::make_unique<MainHostWindow>(host);
};

TEST_F(WindowChromeTest, StoresTheDropWhenItIsZeroOrMore) {
    struct Row {
        const char* name;
        EncodableValue argument;
        double drop;
    };
    // The rows share one window, so order matters: null follows 7.5 and must bring the drop back
    // to 0, not leave the old value.
    const std::vector<Row> table = {
        {"12", 12.0, 12},
        {"negative", -5.0, 0},
        {"back to a value", 7.5, 7.5},
        {"null", EncodableValue(), 0},
        {"an int counts as a double", int64_t{9}, 9},
        {"text", "12", 0},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
        {"zero", 0.0, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(call("setTrafficLightsDrop", row.argument), MethodResponse::success(EncodableValue()));
        EXPECT_EQ(window->trafficLightsDrop(), row.drop);
    }
}

TEST_F(WindowChromeTest, OtherMethodsAreNotImplemented) {
    EXPECT_TRUE(call("settrafficlightsdrop", 4.0).isNotImplemented());
    EXPECT_TRUE(call("layoutTrafficLights", {}).isNotImplemented());
    // Still the starting value, so the 4.0 sent under the lower-case name was not stored.
    EXPECT_EQ(window->trafficLightsDrop(), 0);
}

TEST_F(WindowChromeTest, AnswersEvenWhenTheWindowIsGone) {
    window.reset();
    EXPECT_EQ(call("setTrafficLightsDrop", 12.0), MethodResponse::success(EncodableValue()));
}

}  // namespace
}  // namespace vd
