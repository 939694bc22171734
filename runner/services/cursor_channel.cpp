#include "runner/services/cursor_channel.h"

#include "runner/services/cursor_images.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

QCursor cursorOf(const CursorImage& drawn) {
    return QCursor(QPixmap::fromImage(drawn.image), drawn.hotSpot.x(), drawn.hotSpot.y());
}

}  // namespace

CursorChannel::CursorSink CursorChannel::windowCursorSink() {
    return [](const QCursor& cursor) {
        QWindow* window = QGuiApplication::focusWindow();
        if (!window) {
            for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
                if (candidate->isVisible()) {
                    window = candidate;
                    break;
                }
            }
        }
        if (window) window->setCursor(cursor);
    };
}

CursorChannel::CursorChannel(BinaryMessenger& messenger, CursorSink sink) : _sink(std::move(sink)) {
    auto simple = [this](std::function<void()> action) {
        return [action = std::move(action)](const EncodableValue&, const MethodResult& result) {
            action();
            result.success();
        };
    };
    MethodChannel(messenger, channels::kCursor)
        .setMethodCallHandler(methodTable({
            {"setZoomIn", simple([this] { _sink(cursorOf(zoomCursorImage(true))); })},
            {"setZoomOut", simple([this] { _sink(cursorOf(zoomCursorImage(false))); })},
            {"setEyedropper", simple([this] {
                 if (!_eyedropper) _eyedropper = cursorOf(eyedropperCursorImage());
                 _sink(*_eyedropper);
             })},
            // The desktop's own diagonal resize cursors, as the newest systems use theirs.
            {"setResizeUpLeftDownRight", simple([this] { _sink(QCursor(Qt::SizeFDiagCursor)); })},
            {"setResizeUpRightDownLeft", simple([this] { _sink(QCursor(Qt::SizeBDiagCursor)); })},
            {"setRotate",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 setRotate(asInt(arguments).value_or(0));
                 result.success();
             }},
            {"setImageCursor",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 setImageCursor(arguments);
                 result.success();
             }},
            {"reset", simple([this] { _sink(QCursor(Qt::ArrowCursor)); })},
        }));
}

void CursorChannel::setRotate(int64_t octant) {
    if (!_rotateCursors) {
        std::array<QCursor, 8> cursors;
        for (int i = 0; i < 8; ++i) cursors[i] = cursorOf(rotateCursorImage(i));
        _rotateCursors = cursors;
    }
    // Two's complement AND: -1 is octant 7.
    _sink((*_rotateCursors)[static_cast<size_t>(octant & 7)]);
}

void CursorChannel::setImageCursor(const EncodableValue& arguments) {
    const MethodArguments args(arguments);
    const std::string* name = asMap(arguments) ? args.getString("name") : nullptr;
    if (!name) return;
    if (const auto stored = _imageCursors.find(*name); stored != _imageCursors.end()) {
        _sink(stored->second);
        return;
    }
    const EncodableBytes* png = args.getBytes("png");
    QImage picture;
    if (!png || png->empty() || !picture.loadFromData(png->data(), static_cast<int>(png->size()))) {
        _sink(QCursor(Qt::CrossCursor));
        return;
    }
    const double side = args.getDouble("side").value_or(24);
    const int pixels = std::isfinite(side) ? std::clamp(static_cast<int>(std::lround(side)), 1, 256) : 24;
    const double hotX = args.getDouble("hotX").value_or(0);
    const double hotY = args.getDouble("hotY").value_or(0);
    const QPixmap pixmap =
        QPixmap::fromImage(picture.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    auto hotSpot = [pixels](double value) {
        return std::isfinite(value) ? std::clamp(static_cast<int>(std::lround(value)), 0, pixels - 1) : 0;
    };
    const QCursor cursor(pixmap, hotSpot(hotX), hotSpot(hotY));
    _imageCursors.emplace(*name, cursor);
    _sink(cursor);
}

}  // namespace vd
