// com.tessaryn/raw-decoder: develops camera RAW files with LibRaw and the own colour steps.
// A session keeps a file unpacked so new previews and bakes only develop again; calls run on
// the shared workers, and the calls on one session take turns.
#pragma once

#include "runner/services/raw_develop_params.h"
#include "runner/services/white_balance.h"

#include "framework/channels/encodable_value.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace vd {

class BinaryMessenger;

// A failure whose text is the channel's message.
class RawError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class RawDecoder {
  public:
    static constexpr int kPreviewEdge = 2048;

    static void registerChannel(BinaryMessenger& messenger);

    // The work of each method; throw RawError.
    static EncodableValue handle(const std::string& method, const EncodableValue& arguments);
    static EncodableValue open(const std::string& path);
    static EncodableValue preview(const std::string& sessionId, const RawDevelopParams& params);
    static EncodableValue bake(const std::string& sessionId, const RawDevelopParams& params);
    static void close(const std::string& sessionId);
    static EncodableValue developDefault(const std::string& path);

    static size_t openSessionCount();

  private:
    struct Session;
    struct Picture;

    static std::shared_ptr<Session> load(const std::string& path);
    static std::shared_ptr<Session> find(const std::string& sessionId);
    static Picture develop(Session& session, const RawDevelopParams& params, bool forPreview);
    static EncodableBytes encodePng(const Picture& picture);

    static std::mutex _lock;
    static std::map<std::string, std::shared_ptr<Session>> _sessions;
};

}  // namespace vd
