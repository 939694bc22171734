/*
 * Creates one default-constructed object for each kind of corner drawing and hands it to
 * CornerArtCatalog as a shared pointer. A further kind needs its header included here and an add
 * call at the place where it should be listed.
 */
#include "engine/generators/corner_art/arts/corner_art_installs.h"

#include "engine/generators/corner_art/arts/award_badge_art.h"
#include "engine/generators/corner_art/arts/corner_blob_art.h"
#include "engine/generators/corner_art/arts/dot_field_art.h"
#include "engine/generators/corner_art/arts/flame_art.h"
#include "engine/generators/corner_art/arts/picture_frame_art.h"
#include "engine/generators/corner_art/arts/ripples_art.h"
#include "engine/generators/corner_art/arts/signature_art.h"
#include "engine/generators/corner_art/arts/soft_glow_art.h"
#include "engine/generators/corner_art/arts/speckles_art.h"
#include "engine/generators/corner_art/arts/swoosh_art.h"
#include "engine/generators/corner_art/arts/tree_art.h"
#include "engine/generators/corner_art/arts/wave_art.h"
#include "engine/generators/corner_art/corner_art_catalog.h"

#include <memory>

namespace vd {

// Keeps no flag of its own, so the promise that a repeated call is harmless rests on how
// CornerArtCatalog::add treats a kind it already holds: a second call builds twelve new objects
// and passes them in again.
void installCornerArts() {
    // The catalog's order is the order the kinds are listed to users and in defaultsByToken.
    CornerArtCatalog::add(std::make_shared<CornerBlobArt>());
    CornerArtCatalog::add(std::make_shared<RipplesArt>());
    CornerArtCatalog::add(std::make_shared<DotFieldArt>());
    CornerArtCatalog::add(std::make_shared<SwooshArt>());
    CornerArtCatalog::add(std::make_shared<SoftGlowArt>());
    CornerArtCatalog::add(std::make_shared<SignatureArt>());
    CornerArtCatalog::add(std::make_shared<SpecklesArt>());
    CornerArtCatalog::add(std::make_shared<AwardBadgeArt>());
    CornerArtCatalog::add(std::make_shared<WaveArt>());
    CornerArtCatalog::add(std::make_shared<FlameArt>());
    CornerArtCatalog::add(std::make_shared<PictureFrameArt>());
    CornerArtCatalog::add(std::make_shared<TreeArt>());
}

}  // namespace vd
