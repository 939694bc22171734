// com.tessaryn/video-encoder: streams RGBA frames into an H.264 MP4, one session at a time.
// Arguments are checked on the UI thread; the session lives on the encoder's queue, which
// runs the calls one after another in the order they came. The folder of each session's target is
// remembered before its partial file is made, so the next start sweeps what a killed one left.
#pragma once

#include "runner/services/channel_answer.h"
#include "runner/services/video_encoder_session.h"

#include "framework/async/serial_queue.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vd {

class BinaryMessenger;
class PartialExportFolders;

class VideoEncoder : public QObject {
  public:
    // Larger sides or rates are refused as invalid arguments: far beyond what H.264 levels
    // allow, and their byte counts would leave the ranges the encoder computes in.
    static constexpr int64_t kMaxSide = 16384;
    static constexpr int64_t kMaxFps = 1000;

    // Without folders nothing is remembered.
    explicit VideoEncoder(BinaryMessenger& messenger, std::shared_ptr<PartialExportFolders> folders = nullptr);
    ~VideoEncoder() override;

  private:
    // These run on _queue, the only place that touches _session.
    ChannelAnswer begin(const std::string& path, int width, int height, int fps);
    ChannelAnswer append(const std::vector<uint8_t>& rgba, int64_t frameIndex);
    ChannelAnswer finish();
    ChannelAnswer cancel();

    std::shared_ptr<PartialExportFolders> _folders;
    std::unique_ptr<VideoEncoderSession> _session;
    // Declared after the state it uses: destroyed first, it finishes its jobs before it goes.
    SerialQueue _queue;
};

}  // namespace vd
