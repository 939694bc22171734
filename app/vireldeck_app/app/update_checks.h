// Connects the update checks to the running application: the feed address of this build, the
// running build number, and what the user sees when a check finds a newer build or nothing new.
#pragma once

#include <string>

namespace vd {

class ProviderContainer;

// The feed address this build was configured with; empty when it has none.
std::string configuredUpdateFeedUrl();

// Sets the feed and the running build, then shows a found build as a notice with a download
// action (and in the title bar); a check the user asked for that finds nothing says so.
void wireUpdateChecks(ProviderContainer& container, std::string feedUrl);

}  // namespace vd
