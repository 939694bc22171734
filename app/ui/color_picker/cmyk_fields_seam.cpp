/*
 * The default builder is empty, so test it before calling it.
 */
#include "ui/color_picker/cmyk_fields_seam.h"

namespace vd {

const Provider<CmykFieldsBuilder> cmykFieldsBuilderProvider([](Ref&) { return CmykFieldsBuilder{}; });

}  // namespace vd
