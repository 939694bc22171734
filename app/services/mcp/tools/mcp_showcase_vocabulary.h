// Every value a Showcase timeline may name, for an agent to read before it writes one, and the
// report of what a client's props held that the catalog or the format does not know.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/catalog/showcase_asset_catalog.h"

#include <string>
#include <vector>

namespace vd {

// The member names the codecs write for a value with every optional member present.
const std::vector<std::string>& showcaseSpotLightFields();
const std::vector<std::string>& showcaseGradeFields();
const std::vector<std::string>& showcasePropFields();
// For each track in writing order, the member names of its key values.
const Json& showcaseTrackFields();

Json showcaseVocabulary(const ShowcaseAssetCatalog& catalog);
Json showcasePropsVocabulary(const ShowcaseAssetCatalog& catalog);

// What the client's "props" value held that decoding cannot honour. Never fails.
std::vector<std::string> showcasePropsUnread(const Json& props, const ShowcaseAssetCatalog& catalog);

}  // namespace vd
