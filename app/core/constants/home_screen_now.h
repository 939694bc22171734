// The one fixed moment every drawn home screen shows: 9:41 on Saturday the 26th.
#pragma once

#include <cstddef>
#include <string>

namespace vd {

struct HomeScreenNow {
    std::string timeLabel;
    std::string weekday;
    std::string day;
    double hourTurn = 0;    // hour hand, fraction of a full turn from 12 o'clock
    double minuteTurn = 0;  // minute hand, likewise

    bool operator==(const HomeScreenNow& other) const = default;
    size_t hash() const;
};

// The constant moment; nothing reads the real clock, so every picture and video agrees.
const HomeScreenNow& homeScreenNow();

}  // namespace vd
