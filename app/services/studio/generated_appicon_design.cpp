/*
 * Hashes the border, mask kind and optional seed, the same members that equality compares.
 */
#include "services/studio/generated_appicon_design.h"

#include "framework/values/hash_combine.h"

namespace vd {

size_t GeneratedAppIconDesign::hash() const {
    // Adding 1 keeps a seed whose hash is 0 apart from no seed.
    size_t seedHash = seed ? std::hash<uint32_t>{}(*seed) + 1 : 0;
    return hashCombine(hashCombine(border.hash(), static_cast<size_t>(maskKind)), seedHash);
}

}  // namespace vd
