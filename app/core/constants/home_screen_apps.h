// The two built-in sets of system-style neighbour tiles: the iPhone-style and the
// Android-style home screens (8 grid and 6 dock apps each).
#pragma once

#include "core/constants/home_screen_app.h"

namespace vd {

const HomeScreenAppSet& iphoneHomeScreenApps();
const HomeScreenAppSet& androidHomeScreenApps();

}  // namespace vd
