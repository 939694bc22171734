// Where the app icon sits on a composed home screen, and which of a device's screens a picture
// goes to.
#pragma once

#include <optional>

namespace vd {

enum class ShowcaseScreenSlot { main, outer };

// A rectangle in fractions of the screen, 0..1, top-left origin.
struct ShowcaseSlotRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool isEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const ShowcaseSlotRect&) const = default;
};

// The icon's rectangles on the home screen: in the grid and in the dock, either may be absent.
struct ShowcaseIconSlots {
    std::optional<ShowcaseSlotRect> grid{};
    std::optional<ShowcaseSlotRect> dock{};

    bool operator==(const ShowcaseIconSlots&) const = default;
};

}  // namespace vd
