#include "runner/services/host_services.h"

#include "runner/services/apple_sign_in.h"
#include "runner/services/bookmarks.h"
#include "runner/services/code_decoder.h"
#include "runner/services/cursor_channel.h"
#include "runner/services/fonts_channel.h"
#include "runner/services/image_encoder.h"
#include "runner/services/injected_key_filter.h"
#include "runner/services/partial_export_folders.h"
#include "runner/services/raw_decoder.h"
#include "runner/services/system_channel.h"
#include "runner/services/video_decoder.h"
#include "runner/services/video_encoder.h"
#include "runner/services/vision_background_removal.h"
#include "runner/services/vision_text_recognition.h"

#include "framework/assets/asset_paths.h"
#include "framework/prefs/settings_preference_store.h"

namespace vd {

struct HostServices::Services {
    explicit Services(BinaryMessenger& messenger) {
        // The host's order; deep links and file opening are
        // registered by their owners at their places in it.
        VisionBackgroundRemoval::registerChannel(messenger);
        VisionTextRecognition::registerChannel(messenger);
        imageEncoder = std::make_unique<ImageEncoder>(messenger);
        codeDecoder = std::make_unique<CodeDecoder>(messenger);
        // What exports of a run that was killed left goes first, in the background; a session
        // begun meanwhile holds its own partial's lock.
        auto partialFolders = std::make_shared<PartialExportFolders>(
            [] { return std::unique_ptr<PreferenceStore>(std::make_unique<SettingsPreferenceStore>()); });
        sweepRememberedPartialExports(partialFolders);
        videoEncoder = std::make_unique<VideoEncoder>(messenger, std::move(partialFolders));
        videoDecoder = std::make_unique<VideoDecoder>(messenger);
        RawDecoder::registerChannel(messenger);
        Bookmarks::registerChannel(messenger);
        systemChannel = std::make_unique<SystemChannel>(messenger);
        appleSignIn = std::make_unique<AppleSignIn>(messenger);
        fonts = std::make_unique<FontsChannel>(messenger, std::vector{assetPath("fonts").toStdString()});
        InjectedKeyFilter::shared().start(messenger);
        registerNativePanelEditKeys();
        cursor = std::make_unique<CursorChannel>(messenger);
    }

    std::unique_ptr<ImageEncoder> imageEncoder;
    std::unique_ptr<CodeDecoder> codeDecoder;
    std::unique_ptr<VideoEncoder> videoEncoder;
    std::unique_ptr<VideoDecoder> videoDecoder;
    std::unique_ptr<SystemChannel> systemChannel;
    std::unique_ptr<AppleSignIn> appleSignIn;
    std::unique_ptr<FontsChannel> fonts;
    std::unique_ptr<CursorChannel> cursor;
};

HostServices::HostServices(BinaryMessenger& messenger) : _services(std::make_unique<Services>(messenger)) {}

HostServices::~HostServices() = default;

std::unique_ptr<HostServices> registerHostServices(BinaryMessenger& messenger) {
    return std::make_unique<HostServices>(messenger);
}

}  // namespace vd
