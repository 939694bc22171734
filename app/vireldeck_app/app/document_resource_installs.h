// The engine parts of document resources: the export warmer of collage slot and template pictures,
// the layer codec's template hook, and the compare mode's before-images.
#pragma once

namespace vd {

// Once per process; later calls do nothing more.
void installDocumentResources();

}  // namespace vd
