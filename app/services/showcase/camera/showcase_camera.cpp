/*
 * Hashes a camera and writes it as JSON, each over the same four fields. The defaulted equality
 * picks up a new field by itself, while the hash and the JSON have to be extended here by hand.
 */
#include "services/showcase/camera/showcase_camera.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_write.h"

#include <nlohmann/json.hpp>

namespace vd {

size_t ShowcaseCamera::hash() const {
    return hashCombine(
        hashCombine(hashCombine(showcaseHashVector(position), showcaseHashVector(target)), showcaseHashReal(roll)),
        showcaseHashReal(focalLengthMm));
}

Json ShowcaseCamera::toJson() const {
    using namespace showcase_json;
    return jsonObject("position", vectorJson(position), "target", vectorJson(target), "roll", jsonDouble(roll),
                      "focalLengthMm", jsonDouble(focalLengthMm));
}

}  // namespace vd
