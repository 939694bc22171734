#include "engine/filters/engine/result_byte_pool.h"

#include "engine/generators/generator/generator.h"

#include <algorithm>
#include <utility>

namespace vd {

ResultBytePool& ResultBytePool::shared() {
    // Never destroyed: an image may hand its buffer back while statics are being torn down.
    static auto* pool = new ResultBytePool;
    return *pool;
}

void ResultBytePool::expire(std::chrono::steady_clock::time_point now, std::vector<QByteArray>& released) {
    const auto fresh =
        std::find_if(_held.begin(), _held.end(), [&](const Held& held) { return now - held.since < kHoldFor; });
    for (auto it = _held.begin(); it != fresh; ++it) {
        _heldBytes -= it->bytes.size();
        released.push_back(std::move(it->bytes));
    }
    _held.erase(_held.begin(), fresh);
}

QByteArray ResultBytePool::take(qsizetype size) {
    std::vector<QByteArray> released;
    {
        const std::lock_guard lock(_mutex);
        expire(std::chrono::steady_clock::now(), released);
        // The newest first: its pages are the likeliest to be in the caches still.
        const auto found =
            std::find_if(_held.rbegin(), _held.rend(), [size](const Held& held) { return held.bytes.size() == size; });
        if (found != _held.rend()) {
            QByteArray bytes = std::move(found->bytes);
            _heldBytes -= size;
            _held.erase(std::next(found).base());
            return bytes;
        }
    }
    return allocatePixelBytes(size);
}

void ResultBytePool::give(QByteArray bytes) {
    if (bytes.size() < kMinPooledBytes || bytes.size() > kMaxHeldBytes || !bytes.isDetached()) return;
    std::vector<QByteArray> released;
    const std::lock_guard lock(_mutex);
    const auto now = std::chrono::steady_clock::now();
    expire(now, released);
    while (_heldBytes + bytes.size() > kMaxHeldBytes) {
        _heldBytes -= _held.front().bytes.size();
        released.push_back(std::move(_held.front().bytes));
        _held.erase(_held.begin());
    }
    _heldBytes += bytes.size();
    _held.push_back({std::move(bytes), now});
}

std::int64_t ResultBytePool::heldBytes() const {
    const std::lock_guard lock(_mutex);
    return _heldBytes;
}

}  // namespace vd
