// The two diagonal resize cursors the toolkit lacks: the executable shows them when asked
// by method name on the cursor channel.
#pragma once

#include <Qt>

#include <string_view>

namespace vd {

class BinaryMessenger;

struct NativeCursor {
    std::string_view methodName;
    // The nearest standard cursor, for a host that cannot show the native one.
    Qt::CursorShape fallbackShape;

    // Asks the executable, without arguments and without waiting, to show this cursor.
    void activate(BinaryMessenger& messenger) const;
};

class TessarynCursors {
  public:
    // For the top-left and bottom-right corners.
    static constexpr NativeCursor resizeUpLeftDownRight{"setResizeUpLeftDownRight", Qt::SizeFDiagCursor};
    // For the top-right and bottom-left corners.
    static constexpr NativeCursor resizeUpRightDownLeft{"setResizeUpRightDownLeft", Qt::SizeBDiagCursor};
};

}  // namespace vd
