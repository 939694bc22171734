#include "core/constants/home_screen_app.h"

namespace vd {

const HomeScreenApp& blankHomeScreenApp() {
    static const HomeScreenApp blank{"", SolidPlate{0x00000000u}, LayeredArt{QSizeF(0, 0), {}, MarkLiveness::fixed},
                                     std::nullopt, std::nullopt, true};
    return blank;
}

}  // namespace vd
