// com.tessaryn/cursor: the drawn cursors, the two diagonal resize cursors, cursors made from
// pictures the logic sends (the first definition of a name stays), and the arrow.
#pragma once

#include "framework/channels/encodable_value.h"

#include <QCursor>
#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vd {

class BinaryMessenger;

class CursorChannel : public QObject {
  public:
    // How a cursor becomes the current one; tests record instead.
    using CursorSink = std::function<void(const QCursor&)>;

    explicit CursorChannel(BinaryMessenger& messenger, CursorSink sink = windowCursorSink());

    // Sets the cursor on the application's focus window, else on its first visible window.
    static CursorSink windowCursorSink();

  private:
    void setRotate(int64_t octant);
    void setImageCursor(const EncodableValue& arguments);

    CursorSink _sink;
    std::optional<std::array<QCursor, 8>> _rotateCursors;
    std::optional<QCursor> _eyedropper;
    std::map<std::string, QCursor> _imageCursors;
};

}  // namespace vd
