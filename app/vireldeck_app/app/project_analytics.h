// The product project's opens and saves as analytics events ("document_opened", "project_saved").
#pragma once

#include "vireldeck_app/app/vireldeck_project_port.h"

#include <string>

namespace vd {

class ProviderContainer;
class VireldeckProject;

// "open", "recent", "drop" or "finder".
std::string vireldeckOpenSourceName(VireldeckOpenSource source);

// Sets the project's opened and saved hooks; they do nothing while analytics is unavailable.
void reportProjectEvents(VireldeckProject& project, ProviderContainer& container);

}  // namespace vd
