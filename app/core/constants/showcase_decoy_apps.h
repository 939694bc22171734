// The colourful decoy apps that stand around the user's icon on a Showcase home screen
// (8 grid and 7 dock apps), each a plain tile with one geometric mark.
#pragma once

#include "core/constants/home_screen_app.h"

namespace vd {

const HomeScreenAppSet& showcaseDecoyAppSet();

}  // namespace vd
