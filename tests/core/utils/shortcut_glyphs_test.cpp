// Shortcut labels reach tooltips and menu rows exactly as written.
#include "core/utils/shortcut_glyphs.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShortcutGlyphs, LabelsPassUnchanged) {
    EXPECT_EQ(ShortcutGlyphs::normalize(std::nullopt), std::nullopt);
    for (const QString& label : {QString(), QString(""), QString("\u21E7\u2318S"), QString("Ctrl+Shift+Z")})
        EXPECT_EQ(ShortcutGlyphs::normalize(label), label);
}

}  // namespace
}  // namespace vd
