// Names of the method channels between the executable and the application logic; both
// sides use these so a name is spelt once.
#pragma once

namespace vd::channels {

inline constexpr const char* kWindowChrome = "com.tessaryn/window_chrome";
inline constexpr const char* kAiBackgroundRemoval = "com.tessaryn/ai-bg-removal";
inline constexpr const char* kTextRecognition = "com.tessaryn/text-recognition";
inline constexpr const char* kImageEncoder = "com.tessaryn/image-encoder";
inline constexpr const char* kCodeDecoder = "com.tessaryn/code_decoder";
inline constexpr const char* kVideoEncoder = "com.tessaryn/video-encoder";
inline constexpr const char* kVideoDecoder = "com.tessaryn/video-decoder";
inline constexpr const char* kRawDecoder = "com.tessaryn/raw-decoder";
inline constexpr const char* kBookmarks = "com.tessaryn/bookmarks";
inline constexpr const char* kSystem = "com.tessaryn/system";
inline constexpr const char* kAppleSignIn = "com.tessaryn/applesignin";
inline constexpr const char* kDeepLink = "com.tessaryn/deeplink";
inline constexpr const char* kFileOpen = "com.tessaryn/fileopen";
inline constexpr const char* kFonts = "com.tessaryn/fonts";
inline constexpr const char* kKeyboard = "com.tessaryn/keyboard";
inline constexpr const char* kCursor = "com.tessaryn/cursor";

}  // namespace vd::channels
