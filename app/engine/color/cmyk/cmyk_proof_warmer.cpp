/*
 * Resolves which profile a document works with and holds the export back until its proof tables
 * are baked.
 */
#include "engine/color/cmyk/cmyk_proof_warmer.h"

#include "engine/color/cmyk/cmyk_profile_library.h"
#include "engine/color/cmyk/cmyk_proof_cache.h"

#include <QCoro/QCoroFuture>

namespace vd {

CmykProfileRef cmykProfileOf(const EditorDocumentState& document) {
    if (document.cmykProfile) return *document.cmykProfile;
    return CmykProfileRef{kBuiltinCmykProfileId, kBuiltinCmykProfileDescription, CmykIntent::relativeColorimetric};
}

// The document comes by value, so the coroutine keeps its own copy while suspended; the cache is a
// reference and must outlive it.
Task<void> warmCmykProof(CmykProofCache& cache, EditorDocumentState document) {
    if (document.colorMode != DocumentColorMode::cmyk) co_return;
    QFuture<CmykProofEntryPtr> proof = cache.ensure(cmykProfileOf(document));
    co_await proof;
}

}  // namespace vd
