// The archive entries of a document's AI results: an index and one picture entry per hash.
#pragma once

#include "engine/project_archive/project_archive.h"
#include "services/studio/ai_result.h"

#include <optional>
#include <vector>

namespace vd {

// Nothing for empty results. Otherwise "ai_results.json" (compact {"version": 1, "items": [...]})
// followed by "ai_results/<sha>.<ext>" per item, stored uncompressed; items sharing a hash and an
// extension give one entry holding the later item's bytes.
std::optional<std::vector<ArchiveEntry>> encodeAiResults(const DocumentAiResults& results);

}  // namespace vd
