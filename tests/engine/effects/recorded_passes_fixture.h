// A fixture for effects recorded and played back on the render executor: prepared paints wrapped
// by watched() count each run on the recording thread; the seams are put back and the pass cache
// starts and ends empty.
#pragma once

#include "engine/effects/effect_seams.h"
#include "engine/effects/layer_effect_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace vd::test {

class RecordedPassesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _saved = EffectSeams::current();
        LayerEffectCache::instance().clear();
    }
    void TearDown() override {
        EffectSeams::install(_saved);
        LayerEffectCache::instance().clear();
    }

    template <typename... Args>
    std::function<void(Args...)> watched(std::function<void(Args...)> paint) {
        return [this, paint = std::move(paint)](Args... args) {
            if (std::this_thread::get_id() == _recordingThread) ++_paintedWhileRecording;
            paint(std::forward<Args>(args)...);
        };
    }

    EffectSeams _saved;
    const std::thread::id _recordingThread = std::this_thread::get_id();
    std::atomic<int> _paintedWhileRecording = 0;
};

}  // namespace vd::test
