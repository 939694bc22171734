#include "core/constants/home_screen_now.h"

#include <functional>

namespace vd {

size_t HomeScreenNow::hash() const {
    size_t h = 0;
    auto mix = [&h](size_t value) { h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(timeLabel));
    mix(std::hash<std::string>{}(weekday));
    mix(std::hash<std::string>{}(day));
    mix(std::hash<double>{}(hourTurn));
    mix(std::hash<double>{}(minuteTurn));
    return h;
}

const HomeScreenNow& homeScreenNow() {
    // Fixed values rather than computed from the label, so every picture draws the same hands.
    static const HomeScreenNow now{"9:41", "SAT", "26", 0.8069416666666666, 0.6833333333333333};
    return now;
}

}  // namespace vd
