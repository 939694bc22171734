/*
 * Bakes a panorama into a KTX cube for lighting and another for the sky background. The overloads
 * taking bytes decode them and pass the picture to the From versions. Lighting goes through a
 * pyramid, its normalisation and five prefiltered levels before the writer; the sky needs a single
 * sharp level.
 */
#include "services/hdri/bake/showcase_ibl_bake.h"

#include "services/hdri/bake/cube_prefilter.h"
#include "services/hdri/bake/showcase_sh.h"
#include "engine/hdri/decoder/radiance_hdr_decoder.h"

namespace vd {

ShowcaseIblBake bakeShowcaseIbl(std::span<const uint8_t> hdrBytes) {
    return bakeShowcaseIblFrom(decodeRadianceHdr(hdrBytes));
}

ShowcaseIblBake bakeShowcaseIblFrom(const EquirectHdr& picture) {
    const ibl::EnvPyramid pyramid = ibl::EnvPyramid::from(picture);
    // Taken before normalized() clamps hot pixels, so a small bright sun keeps its full weight in
    // the key light.
    const ibl::Sh27 rawSh = ibl::projectSh(pyramid.levelAtMost());
    const ibl::NormalizedPyramid lit = ibl::normalized(pyramid, 50.0);
    static constexpr double kRoughness[5] = {0.0, 0.13, 0.3, 0.5, 1.0};
    std::vector<ibl::CubeLevel> levels;
    // normalized() leaves the pixels unscaled, so the factor is applied here. Levels are pushed
    // largest first, as the writer expects.
    for (int i = 0; i < 5; ++i) levels.push_back(ibl::prefilterLevel(lit.pyramid, i, lit.scale, kRoughness[i]));
    const ibl::KeyLight key = ibl::keyFrom(rawSh);
    ShowcaseIblBake bake;
    bake.ktx = ibl::writeKtxCube(levels, lit.sh, 256);
    bake.keyDirection = key.direction;
    bake.keyColor = key.color;
    bake.directional = ibl::directionalOf(rawSh);
    return bake;
}

std::vector<uint8_t> bakeShowcaseSky(std::span<const uint8_t> hdrBytes, std::optional<SkyNormalisation> normalise) {
    return bakeShowcaseSkyFrom(decodeRadianceHdr(hdrBytes), normalise);
}

std::vector<uint8_t> bakeShowcaseSkyFrom(const EquirectHdr& picture, std::optional<SkyNormalisation> normalise) {
    double scale = 1.0;
    if (normalise) {
        // The same factor as the IBL bake's for this picture, so sky and lighting agree.
        scale =
            ibl::normalized(ibl::EnvPyramid::from(picture), normalise->clampFactor, normalise->targetLuminance).scale;
    }
    // Sampled from the full picture, because from() would cut its width to 1024 at most.
    const ibl::EnvPyramid full = ibl::EnvPyramid::single(picture);
    std::vector<ibl::CubeLevel> levels;
    levels.push_back(ibl::sharpFaces(full, 768, scale));
    // The sky file carries all-zero harmonics, so the "sh" entry is still present.
    return ibl::writeKtxCube(levels, ibl::Sh27{}, 768);
}

}  // namespace vd
