// Start-up of the filter engine: the family runs bound under their filter ids, the pixel
// programs loaded, and stored smart-filter entries checked against the declarations.
#pragma once

namespace vd {

void installFilterEngine();

}  // namespace vd
