// The 256 x 1 lookup images of effect contours, shared by the contoured glows, the satin and the
// bevel's gloss: at most 16, the least recently used out. A table is built from the contour's
// values on request (cheap: 256 bytes), so it is ready within the paint that asks. UI thread.
#pragma once

#include "framework/notify/change_notifier.h"
#include "layers/effects/contour/effect_contour.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <utility>

namespace vd {

class ContourLutTextures : public ChangeNotifier {
  public:
    static constexpr std::size_t kCapacity = 16;

    static ContourLutTextures& instance();

    // The contour's table: without anti-aliasing its lut8; with it, each entry the rounded mean of
    // the five entries around it (ends clamped).
    static std::array<std::uint8_t, 256> glossLutValues(const EffectContour& contour, bool antiAliased);

    // The table's image when built, made the most recently used; none otherwise.
    std::optional<QImage> lutFor(const EffectContour& contour, bool antiAliased);
    // Builds the table unless it is held; listeners hear when one is added.
    void ensureLut(const EffectContour& contour, bool antiAliased);
    bool lutReady(const EffectContour& contour, bool antiAliased) const;
    std::size_t size() const { return _tables.size(); }
    void clear();

  private:
    static std::string keyOf(const std::array<std::uint8_t, 256>& values);

    std::list<std::pair<std::string, QImage>> _tables;  // least recently used first
};

}  // namespace vd
