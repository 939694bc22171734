// Layer materials whose texture names a cloud element get its picture through the element
// client; a failure leaves the material without it.
#pragma once

namespace vd {

class ProviderContainer;

void installCloudElementTextures(ProviderContainer& container);

}  // namespace vd
