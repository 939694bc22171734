// Smaller copies of screen videos too large to decode live (longer side above 4096 pixels),
// made once by the host and kept in the data folder's showcase/screen_proxies, named by the
// SHA-1 of "path|size|mtimeMs" so a changed source gets a new copy.
//
// Threads: UI thread; the host transcodes on a queue of its own.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/media/native_video_decoder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vd {

class ShowcaseScreenProxies {
  public:
    static constexpr int kLiveLimit = 4096;  // longer sides above this get a proxy
    static constexpr int kProxyEdge = 2048;

    // dataDirectory answers the application data directory (AppDataDirectory::resolve()).
    ShowcaseScreenProxies(NativeVideoDecoder decoder, std::function<Task<std::filesystem::path>()> dataDirectory);
    ShowcaseScreenProxies(const ShowcaseScreenProxies&) = delete;
    ShowcaseScreenProxies& operator=(const ShowcaseScreenProxies&) = delete;

    // The proxy's path, or none when the source needs none or none could be made. Started once
    // per path; later calls share the first call's answer.
    Task<std::optional<std::string>> prepare(std::string path);
    // The finished proxy of a source, or none (yet).
    std::optional<std::string> proxyFor(const std::string& path) const;

    // The proxy file name of a source: the key's 40 hex digits and ".mp4".
    static std::string proxyFileName(const std::string& path, int64_t size, int64_t mtimeMs);

    // Tests: how many transcodes were asked of the host.
    int transcodes() const { return _transcodes; }

  private:
    struct Request;
    Task<void> make(std::string path, std::shared_ptr<Request> request);
    Task<bool> transcodeNative(std::string path, std::string out, int64_t maxEdge);
    void sweepPartials(const std::filesystem::path& folder);

    NativeVideoDecoder _decoder;
    std::function<Task<std::filesystem::path>()> _dataDirectory;
    std::map<std::string, std::shared_ptr<Request>> _requests;
    std::map<std::string, std::string> _ready;
    int _transcodes = 0;
    bool _swept = false;
};

}  // namespace vd
