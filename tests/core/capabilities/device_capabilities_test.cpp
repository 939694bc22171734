/*
 * Probes device capabilities over a pair of linked in-memory messengers and checks what
 * DeviceCapabilities then reports. The test side owns the host channels, so it picks the answer,
 * an error, silence or no channel at all. Before warmUp the class goes by its prediction; warmUp
 * replaces that with what the probes say. Its state is static, so the fixture resets and
 * configures it around each of its tests.
 */
#include "core/capabilities/device_capabilities.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"
#include "framework/channels/probe_answer.h"
#include "framework/logging/log_capture.h"
#include "framework/prefs/memory_preference_store.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

namespace vd {
namespace {

using namespace std::chrono_literals;

class DeviceCapabilitiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BinaryMessenger::link(host, logic);
        DeviceCapabilities::reset();
        // The 100 ms limit keeps the probe that never answers from holding up warmUp for long.
        DeviceCapabilities::configure(&logic, prefs, "Debian GNU/Linux 12 (bookworm) x86_64", 100ms);
    }
    void TearDown() override {
        DeviceCapabilities::reset();
        // logic is passed by address and dies with the fixture, so the class must let go of it
        // here.
        DeviceCapabilities::configure(nullptr, nullptr);
    }
    // A host channel answering probe with answer, counting calls; a null answer never replies.
    void answer(const char* name, std::optional<EncodableValue> reply) {
        channels.push_back(std::make_unique<MethodChannel>(host, name));
        // name is captured as a pointer, so it must outlive the channel, which the channel name
        // constants do.
        channels.back()->setMethodCallHandler([this, reply, name](const MethodCall&, const MethodResult& result) {
            ++calls[name];
            // held keeps an unanswered result alive until the fixture goes, so the caller gets no
            // reply during the test.
            if (reply)
                result.success(*reply);
            else
                held.push_back(result);
        });
    }

    BinaryMessenger host;
    BinaryMessenger logic;
    std::vector<std::unique_ptr<MethodChannel>> channels;
    std::vector<MethodResult> held;
    std::map<std::string, int> calls;
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
};

TEST_F(DeviceCapabilitiesTest, RecordsEachProbesAnswerAndKeepsThePredictionWhenOneNeverComes) {
    // No vision channel; RAW answers available, export needs a newer OS, decode never answers,
    // the image encoder reports missing hardware.
    answer(channels::kRawDecoder, probeAvailable());
    answer(channels::kVideoEncoder, probeUnavailable(ProbeUnavailableReason::OsVersion));
    answer(channels::kVideoDecoder, std::nullopt);
    answer(channels::kImageEncoder, probeUnavailable(ProbeUnavailableReason::Hardware));
    EXPECT_FALSE(DeviceCapabilities::isAvailable(DeviceCapability::visionForeground)) << "predicted";
    EXPECT_TRUE(DeviceCapabilities::isAvailable(DeviceCapability::videoExport)) << "predicted";

    QCoro::waitFor(DeviceCapabilities::warmUp());
    // No handler was registered for this channel, which reads as a platform without the feature.
    EXPECT_EQ(DeviceCapabilities::statusOf(DeviceCapability::visionForeground),
              CapabilityStatus(CapabilityUnsupported{UnsupportedReason::platform}));
    EXPECT_EQ(DeviceCapabilities::statusOf(DeviceCapability::rawDevelop), CapabilityStatus(CapabilityAvailable{}));
    EXPECT_EQ(DeviceCapabilities::statusOf(DeviceCapability::videoExport),
              CapabilityStatus(CapabilityNeedsUpgrade{"Requires a newer OS"}));
    EXPECT_TRUE(DeviceCapabilities::isAvailable(DeviceCapability::videoDecode)) << "a silent probe records nothing";
    EXPECT_EQ(DeviceCapabilities::statusOf(DeviceCapability::extendedImageFormats),
              CapabilityStatus(CapabilityUnsupported{UnsupportedReason::hardware}));
    // Nothing else is stored either: the RAW probe answered available and still left no key.
    EXPECT_TRUE(prefs->keys().empty()) << "an unsupported-for-platform answer is not cached";
}

TEST_F(DeviceCapabilitiesTest, UsesTheVisionCacheUnlessItSaysPlatform) {
    const std::string key = DeviceCapabilities::visionCacheKey();
    // The key holds the OS description percent-encoded, so a different OS version looks up a
    // different key and finds no old answer.
    EXPECT_EQ(key, "tessaryn_capability_v1_visionForeground_Debian%20GNU%2FLinux%2012%20%28bookworm%29%20x86_64");
    EXPECT_EQ(key.find('/'), std::string::npos);
    answer(channels::kAiBackgroundRemoval, probeAvailable());

    // The host would answer available, so a needsUpgrade status can come just from the cache.
    prefs->setString(key, "needsUpgrade");
    QCoro::waitFor(DeviceCapabilities::warmUp());
    EXPECT_EQ(calls[channels::kAiBackgroundRemoval], 0);
    EXPECT_EQ(DeviceCapabilities::statusOf(DeviceCapability::visionForeground),
              CapabilityStatus(CapabilityNeedsUpgrade{"Requires macOS 14"}));

    // A cached platform verdict is passed over: the probe runs and its answer replaces the stored
    // one.
    prefs->setString(key, "unsupported:platform");
    QCoro::waitFor(DeviceCapabilities::warmUp());
    EXPECT_EQ(calls[channels::kAiBackgroundRemoval], 1);
    EXPECT_TRUE(DeviceCapabilities::isAvailable(DeviceCapability::visionForeground));
    EXPECT_EQ(prefs->getString(key), "available");
}

TEST_F(DeviceCapabilitiesTest, AFailingProbeIsLoggedAndRecordedAsUnsupported) {
    channels.push_back(std::make_unique<MethodChannel>(host, channels::kRawDecoder));
    channels.back()->setMethodCallHandler(
        [](const MethodCall&, const MethodResult& result) { result.error("broken", "decoder crashed"); });
    // Must exist before warmUp, as the failure is logged during it.
    LogCapture log;
    QCoro::waitFor(DeviceCapabilities::warmUp());
    EXPECT_FALSE(DeviceCapabilities::isAvailable(DeviceCapability::rawDevelop));
    EXPECT_TRUE(log.contains("Capability probe failed for rawDevelop: broken: decoder crashed"));
}

TEST(DeviceCapabilities, MajorVersionIsTheFirstRunOfDigits) {
    DeviceCapabilities::configure(nullptr, nullptr, "Version 13.6.1 (Build 22G313) arm64");
    // The run of digits ends at the first dot, so 13.6.1 gives 13; the later 22 and 313 play no
    // part.
    EXPECT_EQ(DeviceCapabilities::macOsMajorVersion(), 13);
    DeviceCapabilities::configure(nullptr, nullptr, "no digits");
    EXPECT_EQ(DeviceCapabilities::macOsMajorVersion(), 0);
    DeviceCapabilities::configure(nullptr, nullptr);
}

}  // namespace
}  // namespace vd
