/*
 * Builds the fixed set of decoy apps and hands out one shared copy. Each entry goes through
 * decoy(), which wraps a mark builder and a colour in a single shape element, boxes that into an
 * art and joins it to a name and a plate. The first list is the grid and the second the dock,
 * followed by the plate finish for the set.
 */
#include "core/constants/showcase_decoy_apps.h"

#include "core/constants/art_fills.h"
#include "core/constants/decoy_marks.h"

namespace vd {
namespace {

using namespace decoy_marks;

constexpr uint32_t kGlyphWhite = 0xFFFFFFFFu;
constexpr double kMarkStroke = 0.08;

// The mark is filled unless stroked is true, which Music and Mail ask for; their marks are then
// drawn as lines with the round cap and join that StrokeSpec defaults to.
HomeScreenApp decoy(std::string name, AppPlate plate, ArtPathBuilder mark, uint32_t color, bool stroked = false) {
    ShapeElement element{mark, SolidFill{color}, stroked ? std::optional(StrokeSpec{kMarkStroke}) : std::nullopt,
                         GradientAnchor::mark};
    return HomeScreenApp{std::move(name), std::move(plate), art::boxArt({std::move(element)})};
}

HomeScreenAppSet buildDecoySet() {
    return HomeScreenAppSet{{
                                decoy("Camera", GradientPlate{0xFF8B6CF5u, 0xFF5A35E0u}, disc, kGlyphWhite),
                                decoy("Maps", SolidPlate{0xFFFDFDFDu}, triangle, 0xFF6A3DF0u),
                                decoy("Music", GradientPlate{0xFF3FD0C0u, 0xFF128F86u}, wave, kGlyphWhite, true),
                                decoy("Weather", SolidPlate{0xFF26262Cu}, halfDisc, 0xFFFF6B5Bu),
                                decoy("Calendar", GradientPlate{0xFFFFB25Cu, 0xFFF07C2Eu, true}, diamond, kGlyphWhite),
                                decoy("Stocks", SolidPlate{0xFFFDFDFDu}, bars, 0xFF14A38Bu),
                                decoy("Clock", GradientPlate{0xFF5C7CF8u, 0xFF2D45C9u}, ring, kGlyphWhite),
                                decoy("Files", SolidPlate{0xFFF4EFE6u}, corner, 0xFF3D4DD9u),
                            },
                            {
                                decoy("Health", GradientPlate{0xFFFF8A7Au, 0xFFE5484Du}, plus, kGlyphWhite),
                                decoy("Notes", SolidPlate{0xFFFDFDFDu}, square, 0xFFF2A93Bu),
                                decoy("Mail", GradientPlate{0xFF59C3FFu, 0xFF1E7FD6u}, arcs, kGlyphWhite, true),
                                decoy("Podcasts", GradientPlate{0xFFB57BFFu, 0xFF7A3FE0u, true}, threeDots, kGlyphWhite),
                                decoy("Photos", SolidPlate{0xFFFDFDFDu}, twoDiscs, 0xFFE5487Au),
                                decoy("Wallet", SolidPlate{0xFF2B2E36u}, pill, kGlyphWhite),
                                decoy("Phone", GradientPlate{0xFF6ED68Bu, 0xFF2E9E5Bu}, dot, kGlyphWhite),
                            },
                            PlateFinish{0.2, 0.14, 0.4, 0.25}};
}

}  // namespace

const HomeScreenAppSet& showcaseDecoyAppSet() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const HomeScreenAppSet set = buildDecoySet();
    return set;
}

}  // namespace vd
