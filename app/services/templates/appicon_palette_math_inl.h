/*
 * Picks one list entry by a random index; the list must not be empty.
 */
#pragma once

#include "engine/generators/noise/seeded_random.h"

namespace vd::palette_math {

template <typename T>
const T& pickOf(SeededRandom& random, const std::vector<T>& list) {
    // The reference points into the list, so a pick from a temporary must be copied in the same
    // statement.
    return list[random.nextInt(list.size())];
}

}  // namespace vd::palette_math
