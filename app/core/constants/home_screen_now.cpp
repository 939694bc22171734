#include "core/constants/home_screen_now.h"

#include "framework/values/hash_combine.h"

#include <functional>

namespace vd {

size_t HomeScreenNow::hash() const {
    size_t h = hashCombine(0, std::hash<std::string>{}(timeLabel));
    h = hashCombine(h, std::hash<std::string>{}(weekday));
    h = hashCombine(h, std::hash<std::string>{}(day));
    h = hashCombine(h, hashDouble(hourTurn));
    return hashCombine(h, hashDouble(minuteTurn));
}

const HomeScreenNow& homeScreenNow() {
    // Fixed values rather than computed from the label, so every picture draws the same hands.
    static const HomeScreenNow now{"9:41", "SAT", "26", 0.8069416666666666, 0.6833333333333333};
    return now;
}

}  // namespace vd
