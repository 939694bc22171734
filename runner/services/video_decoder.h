// com.tessaryn/video-decoder: opens clips, hands out their frames as RGBA and makes proxies of
// large clips. Reads run one at a time on the decoder's queue, proxies on a queue of their own;
// a frame's answer is encoded on the queue too, never on the UI thread.
// A clip asked for the frame at a time reads ahead on a thread of its own (VideoPlaybackFrames).
#pragma once

#include "runner/services/channel_answer.h"
#include "runner/services/video_frame_reader.h"

#include "framework/async/serial_queue.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace vd {

class BinaryMessenger;

class VideoDecoder : public QObject {
  public:
    static constexpr size_t kMaxOpenReaders = 8;

    explicit VideoDecoder(BinaryMessenger& messenger);
    ~VideoDecoder() override;

  private:
    // These run on _queue, the only place that touches _readers.
    ChannelAnswer open(const std::string& path, int64_t maxEdge, int64_t startMs);
    ChannelAnswer next(int64_t handle, int64_t skipUntilMs);
    ChannelAnswer frameAt(int64_t handle, int64_t atMs, bool loop);
    ChannelAnswer close(int64_t handle);

    std::map<int64_t, std::unique_ptr<VideoFrameReader>> _readers;
    int64_t _nextHandle = 1;
    // Declared after the state they use: destroyed first, they finish their jobs before it goes.
    SerialQueue _queue;
    SerialQueue _proxyQueue;
};

}  // namespace vd
