// An animated picture (GIF or WebP): the animation's bytes, a still poster, each frame's
// duration, the playback speed and whether it plays. Drawing comes with the frame cache; this
// is the value.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/base/element_ref.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace vd {

// Stands for "never" where a time until the next frame is asked: 2^30 ms.
inline constexpr std::int64_t kNoNextFrameMs = std::int64_t{1} << 30;

// The frame shown at t ms into a loop of these durations; a negative t counts back from the loop's end.
int frameIndexAt(const std::vector<int>& durationsMs, std::int64_t t);

class AnimatedImageLayer : public EditorLayerKind<AnimatedImageLayer> {
  public:
    // Stored under the picture kind's name: the reader tells them apart by "animated".
    static constexpr std::string_view kind = "image";
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 4.0;

    // Throws std::invalid_argument without a frame or with a negative duration; the poster frame
    // is clamped to the frames, a finite speed to [0.25, 4].
    AnimatedImageLayer(LayerCommon common, QByteArray animatedBytes, QByteArray posterBytes,
                       std::vector<int> durationsMs, int posterFrame = 0, double speed = 1, bool playing = true,
                       std::optional<ElementRef> elementRef = std::nullopt);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const QByteArray& animatedBytes() const { return _animatedBytes; }
    const QByteArray& posterBytes() const { return _posterBytes; }
    const std::vector<int>& durationsMs() const { return _durationsMs; }
    int posterFrame() const { return _posterFrame; }
    double speed() const { return _speed; }
    bool playing() const { return _playing; }
    const std::optional<ElementRef>& elementRef() const { return _elementRef; }
    // One pass through every frame.
    std::int64_t loopMs() const;
    // The frame due at playback time t (ms); the poster frame when not playing.
    int frameAt(double t) const;
    // Milliseconds of the caller's clock until the frame shown at t changes; kNoNextFrameMs
    // when it never does.
    std::int64_t msUntilNextFrame(double t) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    QByteArray _animatedBytes;
    QByteArray _posterBytes;
    std::vector<int> _durationsMs;
    int _posterFrame;
    double _speed;
    bool _playing;
    std::optional<ElementRef> _elementRef;
};

}  // namespace vd
