// Binds the runs of every filter family to the filter engine (UI thread, before the first run).
#pragma once

namespace vd {

void bindFilterFamilies();

}  // namespace vd
